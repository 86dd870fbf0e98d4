#include "platform/emu/gtk/gtk_dialogs.h"

#include <cstdio>

#include "platform/emu/gtk/gtk_dialog_view.h"
#include "platform/emu/gtk/gtk_headers.h"

namespace emu::gtk {
namespace {

// Every GDK event passes here first, so that a dialog's view can take keys
// from GTK and see where a mouse button went down and up.
void DispatchEvent(GdkEvent* event, gpointer) {
  GtkDialogView* view = GtkDialogView::Of(gtk_get_event_widget(event));
  if (view && view->Intercept(event)) return;
  gtk_main_do_event(event);
  if (view) view->AfterEvent(event);
}

}  // namespace

// The program keeps the C locale. A click in a scroll bar's trough pages, as
// on the platform, rather than jump.
bool StartGtk(const char* backend) {
  static const bool started = [backend] {
    gtk_disable_setlocale();
    if (backend) gdk_set_allowed_backends(backend);
    if (!gtk_init_check(nullptr, nullptr)) return false;
    gdk_event_handler_set(DispatchEvent, nullptr, nullptr);
    g_object_set(gtk_settings_get_default(), "gtk-primary-button-warps-slider", false, nullptr);
    return true;
  }();
  if (!started) std::fputs("quellix: no display available\n", stderr);
  return started;
}

void UseGtkDialogs() {
  SetDialogViewMaker([](const DialogTemplate&) -> std::unique_ptr<DialogView> {
    if (!StartGtk()) return nullptr;
    return std::make_unique<GtkDialogView>();
  });
}

}  // namespace emu::gtk
