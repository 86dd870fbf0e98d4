#include "tools/quellix-render/saver_run.h"

#include <stdlib.h>

#include <string>

#include "host/entry.h"
#include "platform/emu/kernel/components.h"
#include "platform/emu/testing.h"

namespace {

// The preview's parent: a window of another process as far as the saver can tell.
constexpr std::uint32_t kPreviewParent = 0x00C0FFEE;

std::string CommandTail(const RenderOptions& options) {
  if (!options.preview) return "/s";
  emu::AddForeignWindow(kPreviewParent, win::RECT{0, 0, options.width, options.height});
  return "/p " + std::to_string(kPreviewParent);
}

}  // namespace

SaverRunResult RunSaverHeadless(const RenderOptions& options, const TimerCallbacks& callbacks) {
  // The Windows directory, where the saver finds control.ini, is that folder.
  if (!options.settingsFolder.empty()) setenv("QUELLIX_HOME", options.settingsFolder.c_str(), 1);
  emu::SetScreenSize(options.width, options.height);
  emu::SetTimerResolutionUs(options.timerPeriodUs);
  // The cursor stays at 0, 0, outside the corner in which the saver refuses to start.
  emu::SetCursorPosition(0, 0);
  emu::UseVirtualClock(options.startTick);
  std::string tail = CommandTail(options);

  SaverRunResult result;
  bool ended = false;
  emu::SetDispatchHook([&](const win::MSG& msg, emu::DispatchPhase phase) {
    if (ended || msg.message != win::WM_TIMER || !msg.hwnd) return;
    std::uint32_t elapsed = win::GetTickCount() - options.startTick;
    bool goOn = phase == emu::DispatchPhase::before ? callbacks.before(elapsed)
                                                    : callbacks.after(++result.timerMessages, elapsed) &&
                                                          result.timerMessages < options.timerMessages;
    if (goOn) return;
    ended = true;
    win::DestroyWindow(msg.hwnd);
  });
  result.entryResult = HostEntry(emu::ProgramModule(), tail.c_str());
  emu::SetDispatchHook(nullptr);
  return result;
}
