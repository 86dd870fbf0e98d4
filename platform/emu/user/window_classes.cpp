/*
 * Keeps the registered classes in one vector, searched by name or atom through Lookup.
 * RegisterClassA adds a class only under a new name and with a free atom, and UnregisterClassA
 * removes one only when no window uses it. Both can move the entries, so a pointer from FindClass
 * holds only until the next change.
 */
#include "platform/emu/user/window_classes.h"

#include <algorithm>
#include <vector>

#include "platform/emu/kernel/text.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

std::vector<WindowClass> classes;
constexpr win::ATOM kFirstAtom = 0xC000;
win::ATOM nextAtom = kFirstAtom;

std::vector<WindowClass>::iterator Lookup(win::LPCSTR nameOrAtom) {
  return std::find_if(classes.begin(), classes.end(), [&](const WindowClass& c) {
    return IsAtom(nameOrAtom) ? c.atom == reinterpret_cast<win::UINT_PTR>(nameOrAtom)
                              : EqualsIgnoreCase(c.name, nameOrAtom);
  });
}

// Class atoms are 0xC000..0xFFFF, each held by one class at a time: a class
// that goes gives its atom back, so registering never runs out while classes
// come and go. 0 when all are held.
win::ATOM NewAtom() {
  for (int tries = 0; tries <= 0xFFFF - kFirstAtom; ++tries) {
    const win::ATOM atom = nextAtom;
    // Past 0xFFFF a plain increment would wrap to 0, which is the failure value. The counter moves
    // on even after a success, so an atom given back waits for its next turn.
    nextAtom = nextAtom == 0xFFFF ? kFirstAtom : win::ATOM(nextAtom + 1);
    if (std::none_of(classes.begin(), classes.end(), [&](const WindowClass& c) { return c.atom == atom; }))
      return atom;
  }
  return 0;
}

}  // namespace

// Null counts as an atom here too, so callers that must refuse it test for it first.
bool IsAtom(win::LPCSTR nameOrAtom) { return reinterpret_cast<win::UINT_PTR>(nameOrAtom) < 0x10000; }

const WindowClass* FindClass(win::LPCSTR nameOrAtom) {
  if (!nameOrAtom) return nullptr;
  auto found = Lookup(nameOrAtom);
  return found == classes.end() ? nullptr : &*found;
}

void MarkDialogClass(win::LPCSTR nameOrAtom) {
  auto found = nameOrAtom ? Lookup(nameOrAtom) : classes.end();
  if (found != classes.end()) found->dialog = true;
}

void ResetClasses() {
  classes.clear();
  nextAtom = kFirstAtom;
}

}  // namespace emu

namespace win {

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass) {
  // The order matters: an atom in place of a name points at no text, so it is refused before the
  // first character is read.
  if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
      emu::IsAtom(windowClass->lpszClassName) || !*windowClass->lpszClassName ||
      emu::FindClass(windowClass->lpszClassName))
    return 0;
  const ATOM atom = emu::NewAtom();
  if (!atom) return 0;
  emu::classes.push_back(emu::WindowClass{
      windowClass->lpszClassName, atom, windowClass->style, windowClass->lpfnWndProc, windowClass->hInstance,
      windowClass->hIcon, windowClass->hCursor, windowClass->hbrBackground});
  return emu::classes.back().atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE /*instance*/) {
  if (!className) return FALSE;
  auto found = emu::Lookup(className);
  if (found == emu::classes.end()) return FALSE;
  // Windows hold a copy of their class, so they are matched by atom. Were the class to go earlier,
  // its atom could pass to another class while these windows still carry it.
  for (std::uint32_t id : emu::WindowIds())
    if (emu::FindWindowRecord(id)->windowClass.atom == found->atom) return FALSE;  // still in use
  emu::classes.erase(found);
  return TRUE;
}

}  // namespace win
