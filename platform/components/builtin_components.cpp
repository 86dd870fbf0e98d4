/*
 * Registers two components with the emulation layer, pairing one exported name with one function's
 * address in each, so callers reach them by string.
 */
#include "platform/components/builtin_components.h"

#include "platform/components/password_change.h"
#include "platform/components/password_prompt.h"
#include "platform/emu/kernel/components.h"

namespace components {

void RegisterBuiltinComponents() {
  emu::AddComponent("PASSWORD.CPL", {emu::Export("VerifyScreenSavePwd", &VerifyScreenSavePwd)}, true);
  emu::AddComponent("MPR.DLL", {emu::Export("PwdChangePasswordA", &PwdChangePasswordA)}, true);
}

}  // namespace components
