/*
 * Gathers the display back ends compiled into the program and installs the dialog view, both
 * chosen by the QUELLIX_HAS_ macros. With neither Wayland nor X11 built in, the list is empty.
 * Without GTK, the view maker and StartDialogs print the same line on stderr and refuse.
 */
#include "platform/emu/startup/back_ends.h"

#include <cstdio>

#if QUELLIX_HAS_X11
#include "platform/emu/x11/x11_display.h"
#endif
#if QUELLIX_HAS_WAYLAND
#include "platform/emu/wayland/wayland_display.h"
#endif
#if QUELLIX_HAS_GTK
#include "platform/emu/gtk/gtk_dialogs.h"
#else
#include "platform/emu/dialog/dialog_view.h"
#endif

namespace startup {

namespace {

// A Wayland session may offer X11 too (Xwayland): Wayland comes first.
std::vector<emu::DisplayBackEnd> Registered() {
  std::vector<emu::DisplayBackEnd> backEnds;
#if QUELLIX_HAS_WAYLAND
  backEnds.push_back(emu::wayland::BackEnd());
#endif
#if QUELLIX_HAS_X11
  backEnds.push_back(emu::x11::BackEnd());
#endif
  return backEnds;
}

#if !QUELLIX_HAS_GTK
void SayNoDialogs() {
  std::fputs("quellix: no display available for dialogs: this build was made without GTK\n", stderr);
}
#endif

}  // namespace

const std::vector<emu::DisplayBackEnd>& DisplayBackEnds() {
  // Filled on the first call and kept until the program exits, so pointers to its entries stay
  // valid in between.
  static const std::vector<emu::DisplayBackEnd> backEnds = Registered();
  return backEnds;
}

void UseDialogView() {
#if QUELLIX_HAS_GTK
  emu::gtk::UseGtkDialogs();
#else
  emu::SetDialogViewMaker([](const emu::DialogTemplate&) -> std::unique_ptr<emu::DialogView> {
    // Said when a view is asked for, not when the maker is installed.
    SayNoDialogs();
    return nullptr;
  });
#endif
}

bool StartDialogs([[maybe_unused]] const emu::DisplayBackEnd* asked) {
#if QUELLIX_HAS_GTK
  return emu::gtk::StartGtk(asked ? asked->kind : nullptr);
#else
  SayNoDialogs();
  return false;
#endif
}

}  // namespace startup
