#include "platform/components/change_view_gtk.h"

#include <gtk/gtk.h>

namespace components {
namespace {

// Entries keep their text in GTK's own buffers, which wipe what they free.
GtkWidget* AddPasswordRow(GtkGrid* grid, int row, const char* label) {
  GtkWidget* caption = gtk_label_new_with_mnemonic(label);
  gtk_widget_set_halign(caption, GTK_ALIGN_END);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_visibility(GTK_ENTRY(entry), FALSE);
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_entry_set_max_length(GTK_ENTRY(entry), password::SecretText::kCapacity);
  gtk_widget_set_hexpand(entry, TRUE);
  gtk_label_set_mnemonic_widget(GTK_LABEL(caption), entry);
  gtk_grid_attach(grid, caption, 0, row, 1, 1);
  gtk_grid_attach(grid, entry, 1, row, 1, 1);
  return entry;
}

void TakeAndClear(GtkWidget* entry, password::SecretText& into) {
  into.Assign(gtk_entry_get_text(GTK_ENTRY(entry)));
  gtk_entry_set_text(GTK_ENTRY(entry), "");
}

class GtkChangePasswordView : public ChangePasswordView {
 public:
  explicit GtkChangePasswordView(const char* title) {
    dialog_ = gtk_dialog_new_with_buttons(title, nullptr, GTK_DIALOG_MODAL, "_Cancel", GTK_RESPONSE_CANCEL,
                                          "_OK", GTK_RESPONSE_OK, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog_), GTK_RESPONSE_OK);
    gtk_window_set_resizable(GTK_WINDOW(dialog_), FALSE);
    gtk_window_set_keep_above(GTK_WINDOW(dialog_), TRUE);
    gtk_window_set_position(GTK_WINDOW(dialog_), GTK_WIN_POS_CENTER);
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
    oldEntry_ = AddPasswordRow(GTK_GRID(grid), 0, "_Old Password:");
    newEntry_ = AddPasswordRow(GTK_GRID(grid), 1, "_New Password:");
    retypeEntry_ = AddPasswordRow(GTK_GRID(grid), 2, "_Retype New Password:");
    gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog_))), grid);
    gtk_widget_show_all(dialog_);
  }
  ~GtkChangePasswordView() override {
    // Destroying only queues the work on the screen; the loop below handles it, since no GTK main
    // loop may run afterwards.
    gtk_widget_destroy(dialog_);
    while (gtk_events_pending()) gtk_main_iteration();
  }

  bool Ask(ChangePasswordFields& fields) override {
    gtk_widget_grab_focus(oldEntry_);
    // Cancel, Escape and closing the window all count as not confirmed. The entries are emptied in
    // those cases too, so the next round starts blank.
    bool confirmed = gtk_dialog_run(GTK_DIALOG(dialog_)) == GTK_RESPONSE_OK;
    TakeAndClear(oldEntry_, fields.oldPassword);
    TakeAndClear(newEntry_, fields.newPassword);
    TakeAndClear(retypeEntry_, fields.retyped);
    return confirmed;
  }

  void Tell(const char* message) override {
    // The message goes through "%s", so a percent sign in it is shown as it is.
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(dialog_), GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                            GTK_BUTTONS_OK, "%s", message);
    gtk_window_set_title(GTK_WINDOW(box), gtk_window_get_title(GTK_WINDOW(dialog_)));
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
  }

 private:
  GtkWidget* dialog_ = nullptr;
  GtkWidget* oldEntry_ = nullptr;
  GtkWidget* newEntry_ = nullptr;
  GtkWidget* retypeEntry_ = nullptr;
};

}  // namespace

std::unique_ptr<ChangePasswordView> OpenGtkChangePasswordView(const char* title) {
  // Returns false instead of ending the program when there is no display.
  if (!gtk_init_check(nullptr, nullptr)) return nullptr;
  return std::make_unique<GtkChangePasswordView>(title);
}

}  // namespace components
