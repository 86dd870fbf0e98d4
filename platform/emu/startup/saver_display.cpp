#include "platform/emu/startup/saver_display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/emu/wayland/wayland_display.h"

namespace startup {

bool UsesWayland(bool x11Asked) {
  const char* asked = std::getenv("QUELLIX_DISPLAY");
  std::string kind = asked ? asked : "";
  if (x11Asked || kind == "x11") return false;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return kind == "wayland" || (wayland != nullptr && *wayland != '\0');
}

namespace {

bool Open(bool wayland, bool verbose, SaverDisplay& display, std::string* error) {
  if (wayland) return emu::wayland::UseWaylandDisplay(error) != nullptr;
  auto presenter = emu::x11::ParsePresenterRequest(std::getenv("QUELLIX_PRESENTER"), error);
  if (!presenter) return false;
  display.x11 = emu::x11::UseX11Display(error, {*presenter, verbose});
  if (display.x11) display.name = DisplayString(display.x11->xDisplay());
  return display.x11 != nullptr;
}

bool TakeOption(std::vector<std::string>& arguments, const char* name) {
  auto option = std::find(arguments.begin(), arguments.end(), name);
  if (option == arguments.end()) return false;
  arguments.erase(option);
  return true;
}

}  // namespace

const SaverDisplay* OpenSaverDisplay(const DisplayOptions& options) {
  static bool tried = false, opened = false;
  static SaverDisplay display;
  if (tried) return opened ? &display : nullptr;
  tried = true;
  bool wayland = UsesWayland(options.x11Asked);
  const char* name = std::getenv(wayland ? "WAYLAND_DISPLAY" : "DISPLAY");
  display.name = name ? name : "";
  std::string error;
  opened = Open(wayland, options.verbose, display, &error);
  if (opened) return &display;
  if (name == nullptr || *name == '\0') {
    std::fputs("quellix: no display available\n", stderr);
  } else {
    std::fprintf(stderr, "quellix: no display available: %s\n", error.c_str());
  }
  return nullptr;
}

DisplayOptions TakeDisplayOptions(std::vector<std::string>& arguments) {
  DisplayOptions options;
  options.x11Asked = TakeOption(arguments, "--x11");
  options.verbose = TakeOption(arguments, "--verbose");
  return options;
}

}  // namespace startup
