// The setup dialog on the desktop, as the configure mode opens it: for the
// tests that drive it on an X server of their own. The exit code is the
// dialog's result (255 for -1: no display).
#include "host/instance.h"
#include "platform/emu/components.h"
#include "platform/emu/gtk/gtk_dialogs.h"
#include "settings/setup_dialog.h"

int main() {
  emu::gtk::UseGtkDialogs();
  instanceHandle = emu::ProgramModule();
  return ShowSetupDialog(nullptr);
}
