// The Linux start-up of quellix: hands the command-line tail to the system's
// entry, as the platform's start-up does, and makes its result the exit code.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/entry.h"
#include "platform/emu/components.h"
#include "platform/emu/gtk/gtk_dialogs.h"

namespace {

// The platform hands over the command line after the program's name; here the
// arguments are joined again with single spaces.
std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

// No display back end is built in yet for the saver's own windows; the setup
// dialog (c, or no mode) shows on the desktop through GTK.
bool ShowsASaverWindow(const char* tail) {
  tail += std::strspn(tail, " -/");
  return *tail != '\0' && std::strchr("sSpPlL", *tail) != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::string tail = CommandTail(argc, argv);
  if (ShowsASaverWindow(tail.c_str())) {
    std::fputs("quellix: no display available\n", stderr);
    return 1;
  }
  emu::gtk::UseGtkDialogs();
  return HostEntry(emu::ProgramModule(), tail.c_str());
}
