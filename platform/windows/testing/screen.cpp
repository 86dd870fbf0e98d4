// The screen as it is shown, and painting around the palette device.
#include "platform/windows/native.h"
#include "platform/windows/testing.h"

using native::As;

namespace wintest {

std::vector<std::uint32_t> ReadScreen(const win::RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  std::vector<std::uint32_t> pixels;
  // An empty or inverted area gives no pixels and creates no platform objects.
  if (width <= 0 || height <= 0) return pixels;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel the rows need no padding, so the bits can be read as one run of width *
  // height values.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  ::HDC screen = ::GetDC(nullptr);
  ::HDC memory = ::CreateCompatibleDC(screen);
  void* bits = nullptr;
  ::HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    ::HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    ::GdiFlush();
    // The platform may batch drawing calls, so the flush has to come before this read. The bits
    // belong to the bitmap and are copied out before it is deleted.
    const auto* read = static_cast<const std::uint32_t*>(bits);
    pixels.reserve(std::size_t(width) * std::size_t(height));
    // The top byte carries no colour and is cleared, so that pixels compare equal to plain
    // 0x00RRGGBB values.
    for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i)
      pixels.push_back(read[i] & 0xFFFFFFu);
    ::SelectObject(memory, previous);
    ::DeleteObject(bitmap);
  }
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return pixels;
}

win::RECT ClientAreaOnScreen(win::HWND window) {
  ::RECT client{};
  ::GetClientRect(As<::HWND>(window), &client);
  ::POINT origin{0, 0};
  ::ClientToScreen(As<::HWND>(window), &origin);
  // A client rectangle starts at 0, 0, so its right and bottom are sizes: 640 x 480 at 100, 50
  // gives 100, 50, 740, 530.
  return {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

// RGB() puts red in the lowest byte, so 0x112233 becomes the platform colour 0x332211.
void PaintPlatformColor(win::HWND window, std::uint32_t rgb) {
  ::HDC dc = ::GetDC(As<::HWND>(window));
  ::RECT client{};
  ::GetClientRect(As<::HWND>(window), &client);
  ::HBRUSH brush = ::CreateSolidBrush(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  ::FillRect(dc, &client, brush);
  ::DeleteObject(brush);
  ::ReleaseDC(As<::HWND>(window), dc);
}

// The flags make the platform ignore the position and the order given here. The size is the whole
// window's, frame included.
void ResizeWindow(win::HWND window, int width, int height) {
  ::SetWindowPos(As<::HWND>(window), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

}  // namespace wintest
