#include "tools/quellix-render/saver_run.h"

#include <stdlib.h>

#include <memory>
#include <string>

#include "host/entry.h"
#include "platform/emu/headless/headless_display.h"
#include "platform/emu/kernel/clock.h"
#include "platform/emu/kernel/components.h"
#include "platform/emu/user/dispatch_hook.h"
#include "platform/emu/user/timers.h"

namespace {

// The preview's parent: a window of another process as far as the saver can tell.
constexpr std::uint32_t kPreviewParent = 0x00C0FFEE;

// The screen in memory; a preview's parent covers it. Its cursor stays at 0,
// 0, outside the corner in which the saver refuses to start.
void UseHeadlessScreen(const RenderOptions& options) {
  auto screen = std::make_unique<emu::HeadlessDisplay>(emu::ScreenSize{options.width, options.height});
  if (options.preview)
    screen->AddForeignWindow(kPreviewParent, {win::RECT{0, 0, options.width, options.height}, "", ""});
  emu::UseDisplay(std::move(screen));
}

std::string CommandTail(const RenderOptions& options) {
  return options.preview ? "/p " + std::to_string(kPreviewParent) : "/s";
}

}  // namespace

SaverRunResult RunSaverHeadless(const RenderOptions& options, const TimerCallbacks& callbacks) {
  // The Windows directory, where the saver finds control.ini, is that folder.
  if (!options.settingsFolder.empty()) setenv("QUELLIX_HOME", options.settingsFolder.c_str(), 1);
  UseHeadlessScreen(options);
  emu::SetTimerResolutionUs(options.timerPeriodUs);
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
