/*
 * Holds the one dispatch hook and calls it from a scope object, whose own copy of the message
 * serves both phases.
 */
#include "platform/emu/user/dispatch_hook.h"

namespace emu {
namespace {

DispatchHook dispatchHook;

}  // namespace

void SetDispatchHook(DispatchHook hook) { dispatchHook = std::move(hook); }

DispatchHookScope::DispatchHookScope(const win::MSG& msg) : msg_(msg) {
  if (dispatchHook) dispatchHook(msg_, DispatchPhase::before);
}

DispatchHookScope::~DispatchHookScope() {
  if (dispatchHook) dispatchHook(msg_, DispatchPhase::after);
}

}  // namespace emu
