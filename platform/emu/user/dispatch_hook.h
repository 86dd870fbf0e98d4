// Lets a tool follow the messages that message loops dispatch: the headless
// renderer counts timer messages with it, takes its pictures between them and
// ends the run after the last one.
#pragma once

#include <functional>

#include "platform/win32.h"

namespace emu {

enum class DispatchPhase { before, after };

using DispatchHook = std::function<void(const win::MSG& msg, DispatchPhase phase)>;

// Called by DispatchMessageA before and after it hands a message on; an empty
// hook (the default) is not called. The hook may destroy windows, but must not
// replace itself while it runs.
void SetDispatchHook(DispatchHook hook);

// DispatchMessageA's side: the hook before, at construction, and after, at
// destruction, whichever way the dispatch returns.
class DispatchHookScope {
 public:
  explicit DispatchHookScope(const win::MSG& msg);
  ~DispatchHookScope();
  DispatchHookScope(const DispatchHookScope&) = delete;
  DispatchHookScope& operator=(const DispatchHookScope&) = delete;

 private:
  win::MSG msg_;
};

}  // namespace emu
