#include "platform/components/password_switch.h"

#include <cstdio>
#include <cstring>

#include "platform/emu/kernel/registry.h"

namespace components {
namespace {

constexpr const char* kOption = "--use-password";

int Usage() {
  std::fprintf(stderr, "usage: quellix %s on|off\n", kOption);
  return 2;
}

}  // namespace

std::optional<int> HandlePasswordSwitch(int argc, const char* const* argv) {
  if (argc < 2 || std::strcmp(argv[1], kOption) != 0) return std::nullopt;
  if (argc != 3) return Usage();
  bool on = std::strcmp(argv[2], "on") == 0;
  if (!on && std::strcmp(argv[2], "off") != 0) return Usage();
  if (!emu::WriteRegistryDword("Control Panel\\Desktop", "ScreenSaveUsePassword", on ? 1 : 0)) {
    std::fprintf(stderr, "quellix: cannot write %s\n", emu::RegistryFilePath().c_str());
    return 1;
  }
  return 0;
}

}  // namespace components
