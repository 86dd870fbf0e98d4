#include "platform/components/password_switch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/emu/kernel/private_files.h"
#include "platform/emu/kernel/registry.h"
#include "platform/emu/kernel/windows_directory.h"
#include "platform/password/password_store.h"

namespace components {
namespace {

constexpr const char* kOption = "--use-password";

// A refused command line, answered as every other of the program's.
int Refuse(const std::string& problem) {
  std::fprintf(stderr, "quellix: %s; see quellix --help\n", problem.c_str());
  return -1;
}

// A switch that another user may change is read as on whatever it says, so
// setting it there would change nothing.
int Set(bool on) {
  std::string distrust = emu::FolderDistrust(emu::WindowsDirectory());
  if (!distrust.empty()) {
    std::fprintf(stderr,
                 "quellix: the password switch is not changed: %s (make it yours alone: chmod go-w)\n",
                 distrust.c_str());
    return kSwitchNotChanged;
  }
  // On without a password, nothing would end the saver.
  std::string why;
  if (on && !password::PasswordIsSet(&why)) {
    std::fprintf(stderr,
                 "quellix: the switch stays as it was: %s; set a password with `quellix /a`, then run "
                 "`quellix --use-password on` again\n",
                 why.c_str());
    return kSwitchNotChanged;
  }
  if (!emu::WriteRegistryDword("Control Panel\\Desktop", "ScreenSaveUsePassword", on ? 1 : 0)) {
    std::fprintf(stderr, "quellix: cannot write %s: %s\n", emu::RegistryFilePath().c_str(),
                 std::strerror(errno));
    return kSwitchNotChanged;
  }
  return 0;
}

}  // namespace

// As the saver reads it into a DWORD: on when that is not 0 (a longer value
// does not fit and reads as off), and on whatever it says when the registry
// is not the user's alone.
bool PasswordSwitchedOn() {
  std::optional<emu::RegistryHive> hive = emu::LoadRegistry();
  if (!hive) return true;
  const emu::RegistryKey* key = emu::FindRegistryKey(*hive, "Control Panel\\Desktop");
  const emu::RegistryValue* value = key ? emu::FindRegistryValue(*key, "ScreenSaveUsePassword") : nullptr;
  return value && value->data.size() <= sizeof(win::DWORD) &&
         std::any_of(value->data.begin(), value->data.end(), [](std::uint8_t byte) { return byte != 0; });
}

std::optional<int> HandlePasswordSwitch(int argc, const char* const* argv) {
  if (argc < 2 || std::strcmp(argv[1], kOption) != 0) return std::nullopt;
  if (argc > 3) return Refuse(std::string("unexpected argument '") + argv[3] + "'");
  if (argc != 3) return Refuse(std::string(kOption) + " needs on or off");
  bool on = std::strcmp(argv[2], "on") == 0;
  if (!on && std::strcmp(argv[2], "off") != 0)
    return Refuse(std::string(kOption) + " takes on or off, not '" + argv[2] + "'");
  return Set(on);
}

}  // namespace components
