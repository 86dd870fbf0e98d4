/*
 * Steps a scroll bar by lines when GTK leaves a press off the thumb unanswered. Pressed notes the
 * press and the thumb before GTK has the event, AfterPress then decides and takes the first step,
 * and Repeat carries on from GLib timeouts until Stop removes the source.
 */
#include "platform/emu/gtk/arrow_press.h"

namespace emu::gtk {
namespace {

// The platform repeats a held arrow after a pause, then quickly.
constexpr guint kFirstRepeatMs = 300;
constexpr guint kRepeatMs = 50;

// Where the press is along a horizontal bar, from the bar's left edge.
int OffsetAlong(GtkWidget* bar, const GdkEvent* press) {
  gdouble rootX = 0, rootY = 0;
  gdk_event_get_root_coords(press, &rootX, &rootY);
  gint originX = 0, originY = 0;
  gdk_window_get_origin(gtk_widget_get_window(bar), &originX, &originY);
  GtkAllocation allocation{};
  gtk_widget_get_allocation(bar, &allocation);
  // Without a GdkWindow of its own the bar reports its parent's, so its place within that window
  // is added.
  if (!gtk_widget_get_has_window(bar)) originX += allocation.x;
  return int(rootX) - originX;
}

}  // namespace

ArrowPress::~ArrowPress() { Stop(); }

void ArrowPress::Pressed(GtkRange* range, const GdkEvent* press) {
  Stop();
  offset_ = OffsetAlong(GTK_WIDGET(range), press);
  gtk_range_get_slider_range(range, &thumbStart_, &thumbEnd_);
  pressing_ = true;
  gtkScrolled_ = false;
}

void ArrowPress::AfterPress(Step step) {
  // With a thumb from 40 to 60, offset 39 is the left arrow, 60 the right, and 40 to 59 neither.
  bool onArrow = pressing_ && !gtkScrolled_ && (offset_ < thumbStart_ || offset_ >= thumbEnd_);
  pressing_ = false;
  if (!onArrow) return;
  code_ = offset_ < thumbStart_ ? win::SB_LINELEFT : win::SB_LINERIGHT;
  step_ = std::move(step);
  step_(code_);
  repeating_ = false;
  repeat_ = g_timeout_add(kFirstRepeatMs, Repeat, this);
}

gboolean ArrowPress::Repeat(gpointer self) {
  auto* press = static_cast<ArrowPress*>(self);
  press->step_(press->code_);
  if (press->repeating_) return G_SOURCE_CONTINUE;
  press->repeating_ = true;
  // repeat_ takes the new source's id before the old source ends by its return value, so Stop can
  // still end the repeats.
  press->repeat_ = g_timeout_add(kRepeatMs, Repeat, press);
  return G_SOURCE_REMOVE;
}

bool ArrowPress::Released() {
  bool held = Held();
  Stop();
  pressing_ = false;
  return held;
}

void ArrowPress::Stop() {
  if (repeat_) g_source_remove(repeat_);
  repeat_ = 0;
}

}  // namespace emu::gtk
