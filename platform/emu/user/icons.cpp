// LoadIconA: the platform's stock icons, and the icon groups of the program's
// resources.
#include "platform/emu/user/resources.h"
#include "platform/win32.h"

namespace emu {
namespace {

// IDI_APPLICATION .. IDI_SHIELD, the stock icons asked for without a module.
constexpr win::UINT_PTR kFirstStockIcon = 32512;
constexpr win::UINT_PTR kLastStockIcon = 32518;

}  // namespace
}  // namespace emu

namespace win {

// A resource icon's handle is its group record; a missing icon gives none.
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  auto id = reinterpret_cast<UINT_PTR>(name);
  if (!instance)
    return id >= emu::kFirstStockIcon && id <= emu::kLastStockIcon ? reinterpret_cast<HICON>(id) : nullptr;
  const emu::IconGroup* group = emu::FindIconGroup(instance, name);
  return group ? reinterpret_cast<HICON>(const_cast<emu::IconGroup*>(group)) : nullptr;
}

}  // namespace win
