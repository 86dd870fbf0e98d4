// The dialog functions that name a control by its number.
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/emu/dialog/controls.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

// The number of a control's text as the platform reads it: blanks before it,
// a minus sign only when signed, decimal digits and nothing after them.
bool ParseNumber(const std::string& text, bool isSigned, win::UINT* value) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  // Unsigned text gets no sign handling, so its "-" reaches the digit test below and "-5" is
  // refused.
  bool negative = isSigned && at < text.size() && text[at] == '-';
  if (negative) ++at;
  // Empty text, blanks alone or a lone minus sign hold no number.
  if (at == text.size()) return false;
  std::uint64_t number = 0;
  // A minus sign raises the signed limit by one: "-2147483648" is accepted while "2147483648" is
  // refused.
  std::uint64_t limit = isSigned ? std::uint64_t(std::numeric_limits<win::INT>::max()) + negative
                                 : std::numeric_limits<win::UINT>::max();
  for (; at < text.size(); ++at) {
    if (!std::isdigit(static_cast<unsigned char>(text[at]))) return false;
    number = number * 10 + std::uint64_t(text[at] - '0');
    // Testing after each digit keeps number within 32 bits before the next multiplication, so a
    // long row of digits cannot overflow the 64-bit sum.
    if (number > limit) return false;
  }
  *value = negative ? win::UINT(0u - std::uint32_t(number)) : win::UINT(number);
  return true;
}

}  // namespace
}  // namespace emu

namespace win {

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  const emu::Window* window = emu::FindWindowRecord(dialog);
  if (!window) return nullptr;
  for (std::uint32_t child : emu::ChildrenOf(window->id)) {
    const emu::ControlState* state = emu::FindControl(emu::ToHandle(child));
    // With duplicate numbers the first child in ChildrenOf order wins.
    if (state && state->id == id) return emu::ToHandle(child);
  }
  return nullptr;
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  // The same bits read two ways: 0xFFFFFFFF becomes "-1" when signed and "4294967295" otherwise.
  std::string text = isSigned ? std::to_string(INT(value)) : std::to_string(value);
  return SetWindowTextA(item, text.c_str());
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  const emu::Window* item = emu::FindWindowRecord(GetDlgItem(dialog, id));
  UINT value = 0;
  bool ok = item && emu::ParseNumber(item->title, isSigned, &value);
  // A text of "0" and a failure both return 0; translated is what tells them apart.
  if (translated) *translated = ok ? TRUE : FALSE;
  return ok ? value : 0;
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessageA(item, BM_SETCHECK, check, 0);
  // TRUE means that the control exists, whatever it made of the message.
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
  return UINT(SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

}  // namespace win
