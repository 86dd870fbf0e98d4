#include "platform/emu/icons.h"

#include <set>

namespace emu {
namespace {

// IDI_APPLICATION .. IDI_SHIELD, the stock icons asked for without a module.
constexpr win::UINT_PTR kFirstStockIcon = 32512;
constexpr win::UINT_PTR kLastStockIcon = 32518;
constexpr win::UINT_PTR kIconHandleBase = 0x00020000;

std::set<win::WORD>& ResourceIcons() {
  static std::set<win::WORD> icons;
  return icons;
}

}  // namespace

void AddIconResource(win::WORD id) { ResourceIcons().insert(id); }

}  // namespace emu

namespace win {

// Icons by number only; a name, or a number the resources lack, gives none.
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  auto id = reinterpret_cast<UINT_PTR>(name);
  bool found = id <= 0xFFFF && (instance ? emu::ResourceIcons().count(WORD(id)) != 0
                                         : id >= emu::kFirstStockIcon && id <= emu::kLastStockIcon);
  return found ? reinterpret_cast<HICON>(emu::kIconHandleBase + id + (instance ? 0x10000 : 0)) : nullptr;
}

}  // namespace win
