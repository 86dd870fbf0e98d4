/*
 * Shows one dialog as a GTK window and posts what the user does there as window messages. Show
 * builds the widgets from the dialog manager's descriptions, and ControlChanged and FocusChanged
 * bring them up to date later. The signal handlers leave the dialog's state alone and post a
 * message instead, while showing_ mutes the signals that the view's own updates raise. A press on
 * a scroll bar runs from Intercept through GTK and Scrolled to AfterEvent, which share
 * pressedBar_, barScrolled_, thumb_ and arrow_.
 */
#include "platform/emu/gtk/gtk_dialog_view.h"

#include <cmath>

#include "platform/emu/gtk/dialog_style.h"
#include "platform/emu/gtk/gtk_keys.h"
#include "platform/emu/user/input.h"
#include "platform/emu/user/resources.h"

namespace emu::gtk {
namespace {

constexpr const char* kViewKey = "quellix-dialog-view";
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// GLib's events count for the message loops while any view is open.
GlibEventSource glibEvents;
int openViews = 0;

// Vertical and horizontal steps share the left and right codes, since PostScroll sends WM_HSCROLL
// for every bar. Scrolled handles GTK_SCROLL_JUMP before it asks here.
win::WORD ScrollCodeOf(GtkScrollType scroll) {
  switch (scroll) {
    case GTK_SCROLL_STEP_BACKWARD:
    case GTK_SCROLL_STEP_LEFT:
    case GTK_SCROLL_STEP_UP:
      return win::SB_LINELEFT;
    case GTK_SCROLL_STEP_FORWARD:
    case GTK_SCROLL_STEP_RIGHT:
    case GTK_SCROLL_STEP_DOWN:
      return win::SB_LINERIGHT;
    case GTK_SCROLL_PAGE_BACKWARD:
    case GTK_SCROLL_PAGE_LEFT:
    case GTK_SCROLL_PAGE_UP:
      return win::SB_PAGELEFT;
    case GTK_SCROLL_PAGE_FORWARD:
    case GTK_SCROLL_PAGE_RIGHT:
    case GTK_SCROLL_PAGE_DOWN:
      return win::SB_PAGERIGHT;
    case GTK_SCROLL_START:
      return win::SB_LEFT;
    case GTK_SCROLL_END:
      return win::SB_RIGHT;
    default:
      return win::SB_ENDSCROLL;
  }
}

// The program's icon, for the window manager's title bar and task list.
void SetProgramIcon(GtkWindow* window) {
  if (resource_tables::icons.empty()) return;
  std::span<const unsigned char> file = resource_tables::icons.front().file;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("ico", nullptr);
  if (!loader) return;
  bool read = gdk_pixbuf_loader_write(loader, file.data(), file.size(), nullptr);
  // Close stands first in the condition so that it runs even after a failed write: a loader must
  // be closed before its last reference goes. The pixbuf belongs to the loader, and the window
  // takes its own reference, so the loader can be released afterwards.
  if (gdk_pixbuf_loader_close(loader, nullptr) && read)
    if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_icon(window, icon);
  g_object_unref(loader);
}

bool IsClickable(ControlKind kind) {
  return kind == ControlKind::pushButton || kind == ControlKind::checkBox || kind == ControlKind::radioButton;
}

}  // namespace

GtkDialogView::GtkDialogView() {
  // The count going from 0 to 1 installs the shared source, and the destructor's step from 1 to 0
  // removes it, so views may overlap in any order.
  if (openViews++ == 0) SetEventSource(&glibEvents);
}

GtkDialogView::~GtkDialogView() {
  if (window_) gtk_widget_destroy(window_);
  for (auto& [control, item] : items_) DropControlWidget(*item);
  if (style_) {
    gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(style_));
    g_object_unref(style_);
  }
  // GDK buffers its requests. The flush sends the window's removal now, without waiting for GLib's
  // context to run again, which the message loops may no longer do once the last view is gone.
  gdk_display_flush(gdk_display_get_default());
  if (--openViews == 0) SetEventSource(nullptr);
}

// Show stores the view on its toplevel window, so any widget inside finds it from there. A window
// without that key gives null.
GtkDialogView* GtkDialogView::Of(GtkWidget* widget) {
  if (!widget) return nullptr;
  return static_cast<GtkDialogView*>(g_object_get_data(G_OBJECT(gtk_widget_get_toplevel(widget)), kViewKey));
}

// Measured as GTK will draw the texts: the same font on the same screen.
FontMetrics GtkDialogView::MeasureFont(const char* face, int pointSize) {
  fontFamily_ = FontFamilyOf(face);
  // The family and size are kept for the style sheet that Show builds, so this has to run before
  // Show; otherwise Sans at 8 points is used. A size of zero or less also becomes 8.
  pointSize_ = pointSize > 0 ? pointSize : 8;
  PangoContext* context = gdk_pango_context_get();
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, fontFamily_.c_str());
  // Pango counts in 1/1024 of a point: 8 points are passed as 8192.
  pango_font_description_set_size(font, pointSize_ * PANGO_SCALE);
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, kAlphabet, -1);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
  int cell = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics));
  pango_font_metrics_unref(metrics);
  g_object_unref(layout);
  pango_font_description_free(font);
  g_object_unref(context);
  // The width is that of the whole run of 52 letters, not an average; the height is the font's
  // ascent plus descent, rounded to pixels.
  return {width, cell};
}

void GtkDialogView::Show(win::HWND dialog) {
  dialog_ = dialog;
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  g_object_set_data(G_OBJECT(window_), kViewKey, this);
  char caption[256] = "";
  win::GetWindowTextA(dialog, caption, sizeof caption);
  gtk_window_set_title(GTK_WINDOW(window_), caption);
  // A window that cannot be resized takes its size from its content, here the size request set on
  // fixed_ below.
  gtk_window_set_resizable(GTK_WINDOW(window_), false);
  gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_DIALOG);
  SetProgramIcon(GTK_WINDOW(window_));
  gtk_style_context_add_class(gtk_widget_get_style_context(window_), kDialogStyleClass);
  style_ = gtk_css_provider_new();
  gtk_css_provider_load_from_data(style_, DialogStyleSheet(fontFamily_, pointSize_).c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(style_),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  win::RECT area = DialogScreenRect(dialog);
  fixed_ = gtk_fixed_new();
  gtk_widget_set_size_request(fixed_, area.right - area.left, area.bottom - area.top);
  gtk_container_add(GTK_CONTAINER(window_), fixed_);
  // The controls go in after fixed_ exists and before the window is shown; the default button and
  // the focus are set afterwards, when items_ is complete.
  for (win::HWND control : DialogControls(dialog)) AddControl(control);
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
  gtk_window_move(GTK_WINDOW(window_), area.left, area.top);
  gtk_widget_show_all(window_);
  for (auto& [control, item] : items_) {
    ControlDescription description{};
    if (DescribeControl(control, &description) && description.defaultButton)
      gtk_widget_grab_default(item->widget);
  }
  FocusChanged(FocusedControl(dialog));
  gtk_window_present(GTK_WINDOW(window_));
}

void GtkDialogView::AddControl(win::HWND control) {
  ControlDescription description{};
  // A control that cannot be described gets no widget and no entry in items_, so later changes to
  // it are passed over.
  if (!DescribeControl(control, &description)) return;
  auto item = std::make_unique<ControlWidget>();
  item->control = control;
  MakeControlWidget(*item, description, GTK_FIXED(fixed_));
  if (IsClickable(item->kind)) g_signal_connect(item->widget, "clicked", G_CALLBACK(OnClicked), this);
  if (item->kind == ControlKind::scrollBar) {
    g_signal_connect(item->widget, "change-value", G_CALLBACK(OnChangeValue), this);
    g_signal_connect(item->widget, "scroll-event", G_CALLBACK(OnWheel), this);
  }
  // The signals are already connected here, so the first state has to go through ShowState, which
  // mutes them.
  ShowState(*item);
  // Each item has its own allocation, so its address stays the same as the map grows. pressedBar_
  // and the step function in AfterEvent rely on that.
  items_[control] = std::move(item);
}

void GtkDialogView::ShowState(const ControlWidget& item) {
  ControlDescription description{};
  if (!DescribeControl(item.control, &description)) return;
  // Setting a widget raises the same signals as the user does: making a GTK 3 check button active
  // emits "clicked". Without this flag OnClicked would post a BM_CLICK for a change that the
  // dialog made itself. It is a plain flag, so these calls must not nest.
  showing_ = true;
  ShowControlState(item, description);
  showing_ = false;
}

void GtkDialogView::ControlChanged(win::HWND control) {
  auto found = items_.find(control);
  if (found != items_.end()) ShowState(*found->second);
}

void GtkDialogView::FocusChanged(win::HWND control) {
  // Focus can change before Show has made the window; Show then asks for the focused control
  // itself.
  if (!window_) return;
  auto found = items_.find(control);
  if (found == items_.end())
    gtk_window_set_focus(GTK_WINDOW(window_), nullptr);
  else
    gtk_widget_grab_focus(found->second->widget);
}

// Looks for the nearest widget up the parent chain that belongs to a control, as an event may name
// a child inside it.
ControlWidget* GtkDialogView::ItemOf(GtkWidget* widget) {
  for (; widget; widget = gtk_widget_get_parent(widget))
    for (auto& [control, item] : items_)
      if (item->widget == widget) return item.get();
  return nullptr;
}

void GtkDialogView::PostScroll(const ControlWidget& item, win::WORD code, win::WORD thumb) {
  // The code is the low word and the thumb the high word: SB_THUMBTRACK (5) at 40 gives 40 * 65536
  // + 5 = 2621445.
  win::PostMessageA(dialog_, win::WM_HSCROLL, win::MAKELONG(code, thumb),
                    reinterpret_cast<win::LPARAM>(item.control));
}

// A dragged thumb moves as GTK draws it and reports where it is; the dialog
// sets every other position. Line and page steps that a held button repeats
// end when it is let go.
gboolean GtkDialogView::Scrolled(ControlWidget& item, GtkScrollType scroll, gdouble value) {
  // Returning false lets GTK move the thumb, returning true keeps it where it is. Changes made by
  // ShowState must pass through to GTK.
  if (showing_) return false;
  bool held = pressedBar_ == &item;
  if (held && arrow_.Held()) return true;  // the arrow steps by itself
  // Tells arrow_ that GTK answered this press, before AfterPress decides whether to step.
  arrow_.GtkScrolled();
  if (scroll == GTK_SCROLL_JUMP) {
    thumb_ = win::WORD(std::lround(value));
    if (held) {
      item.tracking = true;
      PostScroll(item, win::SB_THUMBTRACK, thumb_);
      // The thumb follows the mouse, and the closing SB_THUMBPOSITION and SB_ENDSCROLL wait for
      // the release in AfterEvent.
      return false;
    }
    // A jump with no button held is complete at once: the position is posted here and the end
    // below.
    PostScroll(item, win::SB_THUMBPOSITION, thumb_);
  } else {
    PostScroll(item, ScrollCodeOf(scroll));
    if (held) {
      // Leaves the SB_ENDSCROLL to the release, so that repeated pages end with a single one.
      barScrolled_ = true;
      return true;
    }
  }
  PostScroll(item, win::SB_ENDSCROLL);
  return true;
}

void GtkDialogView::ReportKey(const GdkEventKey& key) {
  win::UINT virtualKey = VirtualKeyOf(key.keyval);
  if (!virtualKey) return;
  bool down = key.type == GDK_KEY_PRESS;
  gtk_window_set_focus_visible(GTK_WINDOW(window_), true);  // as GTK shows it once keys are used
  // The underlined letters show while Alt is down and go when it is let go.
  if (virtualKey == win::VK_MENU) gtk_window_set_mnemonics_visible(GTK_WINDOW(window_), down);
  emu::ReportKey(virtualKey, gdk_keyval_to_unicode(key.keyval), down, key.state & GDK_MOD1_MASK, dialog_);
}

// Keys belong to the dialog manager: GTK walks no focus and presses no
// button by itself. A press on a scroll bar gives it the focus.
bool GtkDialogView::Intercept(const GdkEvent* event) {
  if (event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE) {
    ReportKey(event->key);
    // Keys without a virtual key are taken as well; ReportKey drops them, and GTK never acts on
    // them.
    return true;
  }
  if (event->type == GDK_BUTTON_PRESS) {
    ControlWidget* item = ItemOf(gtk_get_event_widget(const_cast<GdkEvent*>(event)));
    if (item && item->kind == ControlKind::scrollBar) {
      pressedBar_ = item;
      barScrolled_ = false;
      // Any button marks the bar as pressed, but only the primary one can start the arrow. For the
      // others AfterPress finds no press noted and does nothing.
      if (event->button.button == GDK_BUTTON_PRIMARY) arrow_.Pressed(GTK_RANGE(item->widget), event);
      // The 1 says that the first parameter is a control's handle, not a direction to move in.
      win::PostMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<win::WPARAM>(item->control), 1);
    }
  }
  return false;
}

void GtkDialogView::AfterEvent(const GdkEvent* event) {
  if (!pressedBar_) return;
  ControlWidget& item = *pressedBar_;
  if (event->type == GDK_BUTTON_PRESS)
    arrow_.AfterPress([this, &item](win::WORD code) { PostScroll(item, code); });
  if (event->type != GDK_BUTTON_RELEASE) return;
  // Released has to come before the test for SB_ENDSCROLL, since it tells whether the arrow
  // stepped. A click on the right arrow thus posts SB_LINERIGHT, then SB_ENDSCROLL; a drag posts
  // its SB_THUMBTRACKs, SB_THUMBPOSITION, then SB_ENDSCROLL; a press that moved nothing posts
  // neither.
  if (arrow_.Released()) barScrolled_ = true;
  if (item.tracking) PostScroll(item, win::SB_THUMBPOSITION, thumb_);
  if (item.tracking || barScrolled_) PostScroll(item, win::SB_ENDSCROLL);
  item.tracking = false;
  pressedBar_ = nullptr;
}

void GtkDialogView::OnClicked(GtkButton* button, gpointer view) {
  auto* self = static_cast<GtkDialogView*>(view);
  ControlWidget* item = self->ItemOf(GTK_WIDGET(button));
  // The click is posted, not sent, so GTK's handler has returned before the dialog acts on it.
  if (!self->showing_ && item) win::PostMessageA(item->control, win::BM_CLICK, 0, 0);
}

gboolean GtkDialogView::OnChangeValue(GtkRange* range, GtkScrollType scroll, gdouble value, gpointer view) {
  auto* self = static_cast<GtkDialogView*>(view);
  ControlWidget* item = self->ItemOf(GTK_WIDGET(range));
  return item ? self->Scrolled(*item, scroll, value) : false;
}

gboolean GtkDialogView::OnWheel(GtkWidget* widget, GdkEventScroll* event, gpointer view) {
  auto* self = static_cast<GtkDialogView*>(view);
  ControlWidget* item = self->ItemOf(widget);
  if (!item) return false;
  gdouble dx = 0, dy = 0;
  // Smooth scrolling gives deltas in place of a direction: dx 0 and dy -1 sum to -1, which is
  // back. The size of the delta does not matter, as each event moves one line.
  bool back = event->direction == GDK_SCROLL_UP || event->direction == GDK_SCROLL_LEFT ||
              (event->direction == GDK_SCROLL_SMOOTH &&
               gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(event), &dx, &dy) && dx + dy < 0);
  self->PostScroll(*item, back ? win::SB_LINELEFT : win::SB_LINERIGHT);
  self->PostScroll(*item, win::SB_ENDSCROLL);
  return true;
}

gboolean GtkDialogView::OnDelete(GtkWidget*, GdkEvent*, gpointer view) {
  win::PostMessageA(static_cast<GtkDialogView*>(view)->dialog_, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  // True keeps GTK from destroying the window. The dialog decides about SC_CLOSE, and the window
  // lives until the view's destructor.
  return true;
}

}  // namespace emu::gtk
