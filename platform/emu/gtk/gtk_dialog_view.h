// One dialog shown as a GTK window. The dialog manager keeps the state; this
// view shows it and reports the user's keys and clicks as the platform's
// input: keys as key reports, clicks and scroll bar use as the messages that
// the platform's controls send, posted to the dialog.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/emu/dialog/dialog_view.h"
#include "platform/emu/gtk/arrow_press.h"
#include "platform/emu/gtk/control_widgets.h"
#include "platform/emu/gtk/glib_event_source.h"
#include "platform/emu/gtk/gtk_headers.h"

namespace emu::gtk {

class GtkDialogView : public DialogView {
 public:
  GtkDialogView();
  ~GtkDialogView() override;
  GtkDialogView(const GtkDialogView&) = delete;
  GtkDialogView& operator=(const GtkDialogView&) = delete;

  // The view whose window holds widget, or null.
  static GtkDialogView* Of(GtkWidget* widget);

  FontMetrics MeasureFont(const char* face, int pointSize) override;
  void Show(win::HWND dialog) override;
  void ControlChanged(win::HWND control) override;
  void FocusChanged(win::HWND control) override;

  // GDK's events for this view's window: true when the view took the event
  // from GTK; AfterEvent runs once GTK has had it.
  bool Intercept(const GdkEvent* event);
  void AfterEvent(const GdkEvent* event);

 private:
  static void OnClicked(GtkButton* button, gpointer item);
  static gboolean OnChangeValue(GtkRange* range, GtkScrollType scroll, gdouble value, gpointer item);
  static gboolean OnWheel(GtkWidget* widget, GdkEventScroll* event, gpointer item);
  static gboolean OnDelete(GtkWidget* window, GdkEvent* event, gpointer view);

  void AddControl(win::HWND control);
  void ShowState(const ControlWidget& item);
  ControlWidget* ItemOf(GtkWidget* widget);
  gboolean Scrolled(ControlWidget& item, GtkScrollType scroll, gdouble value);
  void PostScroll(const ControlWidget& item, win::WORD code, win::WORD thumb = 0);
  void ReportKey(const GdkEventKey& key);

  GlibEventSource events_;
  win::HWND dialog_ = nullptr;
  GtkWidget* window_ = nullptr;
  GtkWidget* fixed_ = nullptr;
  GtkCssProvider* style_ = nullptr;
  std::string fontFamily_ = "Sans";
  int pointSize_ = 8;
  std::map<win::HWND, std::unique_ptr<ControlWidget>> items_;
  bool showing_ = false;                 // the view sets widgets: their signals are its own
  ControlWidget* pressedBar_ = nullptr;  // the scroll bar that a mouse button went down on
  bool barScrolled_ = false;             // ... and which it scrolled by lines or pages
  win::WORD thumb_ = 0;                  // where a dragged thumb is
  ArrowPress arrow_;
};

}  // namespace emu::gtk
