/*
 * Maps a GDK key value to a virtual key: letters and digits by value, the rest by a table. Left
 * and right modifiers, and main and keypad keys, share one result, so callers cannot tell them
 * apart.
 */
#include "platform/emu/gtk/gtk_keys.h"

#include <gdk/gdkkeysyms.h>

namespace emu::gtk {

win::UINT VirtualKeyOf(guint keyval) {
  // For letters and digits, GDK values, ASCII and virtual keys agree once the case is folded: "q",
  // 0x71, becomes 0x51.
  guint upper = gdk_keyval_to_upper(keyval);
  if ((upper >= GDK_KEY_A && upper <= GDK_KEY_Z) || (upper >= GDK_KEY_0 && upper <= GDK_KEY_9))
    return win::UINT(upper);
  switch (keyval) {
    case GDK_KEY_Tab:
    // Shift+Tab commonly arrives as this key value. It must give VK_TAB too, or moving backwards
    // through a dialog would be lost.
    case GDK_KEY_ISO_Left_Tab:
      return win::VK_TAB;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      return win::VK_RETURN;
    case GDK_KEY_Escape:
      return win::VK_ESCAPE;
    case GDK_KEY_space:
      return win::VK_SPACE;
    case GDK_KEY_BackSpace:
      return win::VK_BACK;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
      return win::VK_SHIFT;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
      return win::VK_MENU;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
      return win::VK_LEFT;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
      return win::VK_RIGHT;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      return win::VK_UP;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      return win::VK_DOWN;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      return win::VK_HOME;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      return win::VK_END;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      return win::VK_PRIOR;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      return win::VK_NEXT;
    case GDK_KEY_F10:
      return win::VK_F10;
    default:
      return 0;
  }
}

}  // namespace emu::gtk
