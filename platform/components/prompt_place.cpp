#include "platform/components/prompt_place.h"

#include <algorithm>

#include "platform/components/prompt_view.h"
#include "platform/emu/user/display.h"
#include "platform/emu/user/window_table.h"

using namespace win;

namespace components {
namespace {

int Centred(LONG from, LONG to, int size, LONG windowSize) {
  int at = int(from) + (int(to - from) - size) / 2;
  return std::clamp(at, 0, std::max(int(windowSize) - size, 0));
}

// The monitor in the window's own coordinates, as far as it lies inside;
// the whole window where it lies outside.
RECT MonitorArea(HWND saver, const RECT& client) {
  const emu::Window* record = emu::FindWindowRecord(saver);
  if (record == nullptr) return client;
  const RECT window = emu::ScreenRectOf(*record);
  const RECT monitor = emu::CurrentDisplay().ActiveMonitor();
  const RECT inside = emu::Intersect({monitor.left - window.left, monitor.top - window.top,
                                      monitor.right - window.left, monitor.bottom - window.top},
                                     client);
  return emu::IsEmpty(inside) ? client : inside;
}

}  // namespace

POINT PromptPlace(HWND saver) {
  RECT client{};
  GetClientRect(saver, &client);
  const RECT area = MonitorArea(saver, client);
  return {Centred(area.left, area.right, kPromptWidth, client.right),
          Centred(area.top, area.bottom, kPromptHeight, client.bottom)};
}

}  // namespace components
