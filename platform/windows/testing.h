// What the Wine test driver may do beyond the platform subset: run programs,
// wait with the message loop running, read the screen, set up the prefix.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace wintest {

// A program's resources, without running any of its code.
win::HMODULE LoadResourcesOf(const std::string& path);
// The bytes of a resource of a numbered type; empty when there is none.
std::string ResourceBytes(win::HMODULE module, int type, int id);
// Whether the platform makes an activation context of a program's manifest
// resource of that id, as it does when the program starts.
bool ManifestActivates(const std::string& path, int id);

// Folders with a trailing backslash.
std::string ProgramFolder();  // the folder of the running program
std::string SystemFolder();

// A program of the program folder, started with the arguments after its
// quoted path; it is ended when this goes.
class Process {
 public:
  Process(const std::string& program, const std::string& arguments, const std::string& currentFolder);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Started() const { return handle != nullptr; }
  // The exit code, or nothing when it has not ended within the time.
  std::optional<win::DWORD> WaitForExit(win::DWORD timeoutMs);
  // A top-level window of this program of that class and title, once it has
  // one; else nullptr.
  win::HWND WaitForWindow(const char* className, const char* title, win::DWORD timeoutMs);
  // The memory it has committed for itself (heaps, stacks, private mappings).
  std::size_t PrivateBytes() const;

 private:
  void* handle = nullptr;
  win::DWORD id = 0;
};

// Dispatches this thread's messages until done() holds or the time is up;
// says whether it held.
bool PumpUntil(const std::function<bool()>& done, win::DWORD timeoutMs);

// The screen's pixels in an area (screen coordinates), 0x00RRGGBB, row by row.
std::vector<std::uint32_t> ReadScreen(const win::RECT& area);
win::RECT ClientAreaOnScreen(win::HWND window);

// Windows of any process.
win::HWND FindChildWindow(win::HWND parent, const char* className, const char* title);
bool IsTopmost(win::HWND window);
bool IsVisible(win::HWND window);

// Input as from the devices, to whichever window has it.
void PressKey(win::UINT virtualKey);
void MoveMouseTo(int x, int y);
void ClickMouse();

// Paints a window's client area through the platform's own drawing, around
// the palette device.
void PaintPlatformColor(win::HWND window, std::uint32_t rgb);
void ResizeWindow(win::HWND window, int width, int height);

// What this process holds: committed private memory, and the platform's GDI
// objects (pens, brushes, bitmaps, DCs, ...), found by asking about every
// handle of the platform's table as Wine numbers them.
std::size_t OwnPrivateBytes();
int PlatformGdiObjectCount();

// Per-user registry values.
bool SetUserDword(const char* subKey, const char* name, win::DWORD value);

}  // namespace wintest
