/*
 * Goes through the root's direct children and returns the first that matches. XQueryTree lists
 * them from the bottom up, so of several matches the lowest in the stacking order wins.
 */
#include "tests/x11/top_level_windows.h"

#include "platform/emu/x11/foreign_window.h"

namespace x11test {

::Window FindTopLevelWindow(::Display* display, ::Window root, const char* className, const char* title,
                            const std::function<bool(::Window)>& skip) {
  ::Window rootReturn = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    // An empty function counts as false and so skips nothing.
    bool skipped = skip && skip(children[i]);
    if (!skipped && emu::x11::WindowHasIdentity(display, children[i], className, title)) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace x11test
