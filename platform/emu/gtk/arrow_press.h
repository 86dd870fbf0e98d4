// A mouse button held on a scroll bar's arrow, stepped as the platform's
// scroll bar steps: one line on the press, then lines repeated while it is
// held. GTK's own arrows glide by fractions only while held, so that a click
// would not step at all.
#pragma once

#include <functional>

#include "platform/emu/gtk/gtk_headers.h"
#include "platform/win32.h"

namespace emu::gtk {

class ArrowPress {
 public:
  using Step = std::function<void(win::WORD code)>;  // SB_LINELEFT or SB_LINERIGHT

  ArrowPress() = default;
  ~ArrowPress();
  ArrowPress(const ArrowPress&) = delete;
  ArrowPress& operator=(const ArrowPress&) = delete;

  // Before GTK has a press on range: where it is, and where the thumb is.
  void Pressed(GtkRange* range, const GdkEvent* press);
  // GTK scrolled on its own: the press was not on an arrow.
  void GtkScrolled() { gtkScrolled_ = true; }
  // Once GTK has had the press: one that GTK answered with nothing at once,
  // off the thumb, is on an arrow, and steps now.
  void AfterPress(Step step);
  // Stops stepping; true when an arrow was held.
  bool Released();
  bool Held() const { return repeat_ != 0; }

 private:
  static gboolean Repeat(gpointer self);
  void Stop();

  int offset_ = 0;  // of the press along the bar, in pixels
  int thumbStart_ = 0, thumbEnd_ = 0;
  bool pressing_ = false;
  bool gtkScrolled_ = false;
  win::WORD code_ = 0;
  Step step_;
  guint repeat_ = 0;
  bool repeating_ = false;  // past the first, longer delay
};

}  // namespace emu::gtk
