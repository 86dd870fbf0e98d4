// What the driver's tests share: windows they make for themselves, folders,
// and the saver started full screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/win32.h"
#include "platform/windows/testing.h"

namespace testwindows {

constexpr win::DWORD kPatience = 10000;  // ms to wait for what a test checks

// A class of the driver with the default window procedure and a stock
// background brush; registering it again is fine.
inline void RegisterTestClass(const char* name, int stockBrush) {
  win::WNDCLASSA windowClass{};
  windowClass.style = win::CS_OWNDC;
  windowClass.lpfnWndProc = &win::DefWindowProcA;
  windowClass.hInstance = win::GetModuleHandleA(nullptr);
  windowClass.hbrBackground = static_cast<win::HBRUSH>(win::GetStockObject(stockBrush));
  windowClass.lpszClassName = name;
  win::RegisterClassA(&windowClass);
}

// A visible top-most popup at 40, 30 of that size.
inline win::HWND MakeWindow(const char* className, int width, int height) {
  return win::CreateWindowExA(win::WS_EX_TOPMOST, className, "Test", win::WS_POPUP | win::WS_VISIBLE, 40, 30,
                              width, height, nullptr, nullptr, win::GetModuleHandleA(nullptr), nullptr);
}

// quellix.scr full screen, started with the mouse away from the corner that
// refuses it: its window once that has the input, else nullptr.
inline win::HWND StartFullScreenSaver(std::optional<wintest::Process>& saver, const std::string& folder) {
  wintest::MoveMouseTo(500, 400);
  saver.emplace("quellix.scr", "/s", folder);
  const win::HWND window = saver->WaitForWindow("WindowsScreenSaverClass", "Screen Saver", kPatience);
  const bool hasInput = window != nullptr &&
                        wintest::PumpUntil([&] { return win::GetForegroundWindow() == window; }, kPatience);
  return hasInput ? window : nullptr;
}

// A new, empty temporary folder of that name.
inline std::filesystem::path EmptyFolder(const char* name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// A window handle as the command line gives it.
inline std::string Decimal(win::HWND window) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

}  // namespace testwindows
