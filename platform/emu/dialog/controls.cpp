/*
 * Implements the standard dialog controls as window classes that share one window procedure.
 * Creating a window adds a state record derived from its class and style, keyed by window id, and
 * destroying it removes the record; in between, messages look the record up and change it. Clicks
 * and scroll keys end in messages to the parent, while changes of check, text or enabling are
 * announced through NotifyControlChanged. The classes must be registered before a control is
 * created.
 */
#include "platform/emu/dialog/controls.h"

#include <algorithm>
#include <map>

#include "platform/emu/dialog/dialog_manager.h"
#include "platform/emu/kernel/text.h"
#include "platform/emu/user/window_table.h"

namespace emu {
namespace {

constexpr const char* kControlClasses[] = {"BUTTON", "STATIC", "EDIT", "SCROLLBAR"};
constexpr win::DWORD kButtonTypeMask = 0x000F;

// Pointers into a std::map survive changes to other entries, so one from FindControl stays valid
// until its own control is destroyed.
std::map<std::uint32_t, ControlState> controls;

ControlState ButtonState(win::DWORD style) {
  // The type is a number in the low four bits, not a set of flags, so it is compared whole: style
  // 0x50000003 gives 3, BS_AUTOCHECKBOX. Types without a case become plain push buttons, which
  // hold no check.
  switch (style & kButtonTypeMask) {
    case win::BS_DEFPUSHBUTTON:
      return {.kind = ControlKind::pushButton, .defaultButton = true};
    case win::BS_AUTOCHECKBOX:
      return {.kind = ControlKind::checkBox, .automatic = true};
    case win::BS_AUTORADIOBUTTON:
      return {.kind = ControlKind::radioButton, .automatic = true};
    case win::BS_GROUPBOX:
      return {.kind = ControlKind::groupBox};
    default:
      return {.kind = ControlKind::pushButton};
  }
}

ControlState StateOf(const Window& window) {
  const std::string& name = window.windowClass.name;
  if (EqualsIgnoreCase(name, "BUTTON")) return ButtonState(window.style);
  if (EqualsIgnoreCase(name, "EDIT")) return {.kind = ControlKind::editBox};
  if (EqualsIgnoreCase(name, "SCROLLBAR")) return {.kind = ControlKind::scrollBar};
  // What matches none of the names above is treated as static text, which takes neither focus nor
  // clicks.
  return {.kind = ControlKind::staticText};
}

bool IsButton(ControlKind kind) {
  return kind == ControlKind::pushButton || kind == ControlKind::checkBox || kind == ControlKind::radioButton;
}

bool HasCheck(ControlKind kind) { return kind == ControlKind::checkBox || kind == ControlKind::radioButton; }

// A two-state button knows only checked and unchecked.
void SetCheck(win::HWND control, win::WPARAM check) {
  // Any non-zero value checks the button, BST_INDETERMINATE included. The change is announced even
  // when the value stays the same, and other kinds ignore the call.
  ControlState* state = FindControl(control);
  if (!state || !HasCheck(state->kind)) return;
  state->check = check ? win::BST_CHECKED : win::BST_UNCHECKED;
  NotifyControlChanged(control);
}

void CheckRadioInGroup(win::HWND control) {
  // The others are cleared before this one is set, so two automatic buttons of the group are not
  // left checked by a click. Setting it outside the loop also covers an empty group.
  for (win::HWND other : GroupOf(control)) {
    const ControlState* state = FindControl(other);
    if (other != control && state && state->kind == ControlKind::radioButton && state->automatic)
      SetCheck(other, win::BST_UNCHECKED);
  }
  SetCheck(control, win::BST_CHECKED);
}

win::WORD ScrollCodeOfKey(win::WPARAM key) {
  switch (key) {
    case win::VK_LEFT:
    case win::VK_UP:
      return win::SB_LINELEFT;
    case win::VK_RIGHT:
    case win::VK_DOWN:
      return win::SB_LINERIGHT;
    case win::VK_PRIOR:
      return win::SB_PAGELEFT;
    case win::VK_NEXT:
      return win::SB_PAGERIGHT;
    case win::VK_HOME:
      return win::SB_LEFT;
    case win::VK_END:
      return win::SB_RIGHT;
    default:
      // SB_ENDSCROLL stands for a key that does not scroll; ScrollByKey then sends nothing.
      return win::SB_ENDSCROLL;
  }
}

// A scroll bar with the focus turns keys into requests to its parent, each
// followed by the end of scrolling.
void ScrollByKey(win::HWND bar, win::WPARAM key) {
  win::WORD code = ScrollCodeOfKey(key);
  if (code == win::SB_ENDSCROLL) return;
  // The parent is looked up once, so both messages go to the same window. The bar does not move
  // itself here: the parent gets the code with a zero position in the high word and decides.
  win::HWND parent = win::GetParent(bar);
  auto self = reinterpret_cast<win::LPARAM>(bar);
  win::SendMessageA(parent, win::WM_HSCROLL, code, self);
  win::SendMessageA(parent, win::WM_HSCROLL, win::SB_ENDSCROLL, self);
}

win::LRESULT ButtonMessage(win::HWND control, win::UINT message, win::WPARAM wParam) {
  // ControlProc has already found the record and checked that this is a button. BM_SETCHECK
  // changes only the check, while BM_CLICK also notifies the parent with WM_COMMAND.
  if (message == win::BM_GETCHECK) return FindControl(control)->check;
  if (message == win::BM_SETCHECK) SetCheck(control, wParam);
  if (message == win::BM_CLICK) ClickControl(control);
  return 0;
}

win::LRESULT CALLBACK ControlProc(win::HWND control, win::UINT message, win::WPARAM wParam,
                                  win::LPARAM lParam) {
  // This must come before the lookup below, since the record does not exist yet. For a child
  // window, the hMenu argument of its creation carries the control's id.
  if (message == win::WM_NCCREATE) {
    ControlState state = StateOf(*FindWindowRecord(control));
    state.id =
        int(reinterpret_cast<win::INT_PTR>(reinterpret_cast<const win::CREATESTRUCTA*>(lParam)->hMenu));
    controls[ToId(control)] = state;
    return win::DefWindowProcA(control, message, wParam, lParam);
  }
  const ControlState* state = FindControl(control);
  if (!state) return win::DefWindowProcA(control, message, wParam, lParam);
  switch (message) {
    case win::WM_NCDESTROY:
      // The state pointer is dead after this, so nothing may use it before the return.
      controls.erase(ToId(control));
      return 0;
    case win::WM_SETTEXT: {
      // The default procedure stores the new text first, so whoever is notified finds it in place.
      win::LRESULT result = win::DefWindowProcA(control, message, wParam, lParam);
      NotifyControlChanged(control);
      return result;
    }
    case win::WM_ENABLE:
      NotifyControlChanged(control);
      return 0;
    case win::BM_GETCHECK:
    case win::BM_SETCHECK:
    case win::BM_CLICK:
      return IsButton(state->kind) ? ButtonMessage(control, message, wParam) : 0;
    case win::WM_KEYDOWN:
      // Keys sent to the other kinds are swallowed here without effect.
      if (state->kind == ControlKind::scrollBar) ScrollByKey(control, wParam);
      return 0;
    default:
      return win::DefWindowProcA(control, message, wParam, lParam);
  }
}

}  // namespace

void RegisterControlClasses() {
  for (const char* name : kControlClasses) {
    // Skipping classes that exist makes repeated calls harmless.
    if (FindClass(name)) continue;
    win::WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ControlProc;
    windowClass.lpszClassName = name;
    win::RegisterClassA(&windowClass);
  }
}

ControlState* FindControl(win::HWND control) {
  const Window* window = FindWindowRecord(control);
  // Comparing the procedure rules out windows of other classes. A control whose WM_NCCREATE has
  // not been handled yet also gives null.
  if (!window || window->windowClass.proc != ControlProc) return nullptr;
  auto found = controls.find(window->id);
  return found == controls.end() ? nullptr : &found->second;
}

bool IsVisibleAndEnabled(win::HWND control) {
  const Window* window = FindWindowRecord(control);
  // One comparison tests both bits: visible must be set and disabled clear. Only the control's own
  // style counts, not its parents'.
  return window && (window->style & (win::WS_VISIBLE | win::WS_DISABLED)) == win::WS_VISIBLE;
}

bool CanTakeFocus(win::HWND control) {
  const ControlState* state = FindControl(control);
  return state && state->kind != ControlKind::staticText && state->kind != ControlKind::groupBox &&
         IsVisibleAndEnabled(control);
}

void ClickControl(win::HWND control) {
  const ControlState* state = FindControl(control);
  if (!state || !IsButton(state->kind) || !win::IsWindowEnabled(control)) return;
  // These are copied out because the record vanishes with its window, and the calls below can run
  // other code.
  ControlKind kind = state->kind;
  bool automatic = state->automatic;
  int id = state->id;
  if (win::HWND dialog = DialogOfControl(control)) SetDialogFocus(dialog, control);
  if (automatic && kind == ControlKind::checkBox)
    SetCheck(control,
             FindControl(control)->check == win::BST_CHECKED ? win::BST_UNCHECKED : win::BST_CHECKED);
  if (automatic && kind == ControlKind::radioButton) CheckRadioInGroup(control);
  // The check is already updated, so the parent's handler reads the new value. The id is in the
  // low word and BN_CLICKED, which is 0, in the high one: id 12 arrives as 12.
  win::SendMessageA(win::GetParent(control), win::WM_COMMAND, win::MAKELONG(win::WORD(id), win::BN_CLICKED),
                    reinterpret_cast<win::LPARAM>(control));
}

std::vector<win::HWND> GroupOf(win::HWND control) {
  const Window* window = FindWindowRecord(control);
  if (!window || !(window->style & win::WS_CHILD)) return {};
  std::vector<std::uint32_t> siblings = ChildrenOf(window->parent);
  // A group runs from the nearest sibling with WS_GROUP, at or before the control, up to the next
  // one that has it. With A and D marked among A B C D E, C gives A B C and E gives D E. Without a
  // mark before it, the group starts at the first sibling.
  auto self = std::find(siblings.begin(), siblings.end(), window->id);
  auto opensGroup = [](std::uint32_t id) { return FindWindowRecord(id)->style & win::WS_GROUP; };
  auto first = self;
  while (first != siblings.begin() && !opensGroup(*first)) --first;
  // The search starts behind the control, so its own WS_GROUP does not end the group.
  auto last = std::find_if(self + 1, siblings.end(), opensGroup);
  std::vector<win::HWND> group;
  for (auto it = first; it != last; ++it) group.push_back(ToHandle(*it));
  return group;
}

bool DescribeControl(win::HWND control, ControlDescription* description) {
  const ControlState* state = FindControl(control);
  if (!state || !description) return false;
  // FindControl has just found this window, so the record exists. The values below are matched by
  // position and must keep the order of ControlDescription's fields.
  const Window& window = *FindWindowRecord(control);
  *description = {state->kind,          state->id,       window.title,
                  window.rect,          window.style,    !(window.style & win::WS_DISABLED),
                  state->defaultButton, state->check,    state->scrollMin,
                  state->scrollMax,     state->scrollPos};
  return true;
}

}  // namespace emu
