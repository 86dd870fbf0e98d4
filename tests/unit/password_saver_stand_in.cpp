#include "tests/unit/password_saver_stand_in.h"

#include <cctype>

using namespace win;

namespace {

SaverStandIn* current = nullptr;

}  // namespace

SaverStandIn::SaverStandIn() {
  current = this;
  WNDCLASSA saverClass{};
  // A private DC keeps the palette and brush selected below, so the later GetDC in Tick paints
  // with them.
  saverClass.style = CS_OWNDC;
  saverClass.lpfnWndProc = Proc;
  saverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  saverClass.lpszClassName = "SaverStandIn";
  RegisterClassA(&saverClass);
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  window_ = CreateWindowExA(WS_EX_TOPMOST, "SaverStandIn", "Screen Saver", WS_POPUP | WS_VISIBLE, 0, 0, width,
                            height, nullptr, nullptr, nullptr, nullptr);
  HDC dc = GetDC(window_);
  // PC_RESERVED marks the entry as one that AnimatePalette may change.
  LOGPALETTE logical{0x300, 1, {{255, 0, 0, PC_RESERVED}}};
  palette_ = CreatePalette(&logical);
  SelectPalette(dc, palette_, FALSE);
  RealizePalette(dc);
  SelectObject(dc, CreateSolidBrush(PALETTEINDEX(0)));
  SetTimer(window_, 1, 10, nullptr);
  start_ = GetTickCount();
  emu::PumpMessages();
}

void SaverStandIn::At(DWORD afterMs, std::function<void()> action) {
  // Times are kept relative to start_, as in Tick: At(50) called 200 ms after the start stores
  // 250.
  actions_.emplace_back(GetTickCount() - start_ + afterMs, std::move(action));
}

void SaverStandIn::Tick() {
  ++timerMessages_;
  DWORD now = GetTickCount() - start_;
  // Due actions are moved out before they run, because an action may itself call At and change
  // actions_.
  std::vector<std::function<void()>> due;
  std::erase_if(actions_, [&](auto& action) {
    if (action.first > now) return false;
    due.push_back(std::move(action.second));
    return true;
  });
  for (auto& action : due) action();
  // An action may have destroyed the window.
  if (!IsWindow(window_)) return;
  // The casts wrap modulo 256: at 400 ms the red is 280 - 256 = 24, the green 135 and the blue 40.
  PALETTEENTRY entry{BYTE(now / 10 * 7), BYTE(255 - now / 10 * 3), BYTE(now / 10), PC_RESERVED};
  AnimatePalette(palette_, 0, 1, &entry);
  RECT area{};
  GetClientRect(window_, &area);
  PatBlt(GetDC(window_), 0, 0, area.right, area.bottom, PATCOPY);
}

LRESULT CALLBACK SaverStandIn::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      current->Tick();
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      ++current->keyMessages_;
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void TypeKeys(const char* text) {
  for (; *text; ++text) {
    char c = *text;
    if (c == '\b') {
      emu::InjectKey(VK_BACK);
    } else if (std::isupper(static_cast<unsigned char>(c))) {
      emu::InjectKeyEvent(VK_SHIFT, true);
      emu::InjectKey(UINT(c));
      emu::InjectKeyEvent(VK_SHIFT, false);
    } else {
      // Virtual-key codes of letters equal their upper-case ASCII codes, so only Shift tells 'a'
      // from 'A'.
      emu::InjectKey(UINT(std::toupper(static_cast<unsigned char>(c))));
    }
  }
}
