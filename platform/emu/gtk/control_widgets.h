// A dialog's controls as GTK widgets: made once at their template place and
// size, then made to show the state that the dialog manager keeps.
#pragma once

#include <string>

#include "platform/emu/dialog/dialog_view.h"
#include "platform/emu/gtk/gtk_headers.h"

namespace emu::gtk {

struct ControlWidget {
  win::HWND control = nullptr;
  ControlKind kind = ControlKind::staticText;
  GtkWidget* widget = nullptr;
  GtkWidget* partner = nullptr;  // a radio button's hidden partner: active when it is not
  GtkAdjustment* adjustment = nullptr;
  bool tracking = false;  // its thumb is being dragged: GTK shows where
};

// Placed in fixed at the control's rectangle.
void MakeControlWidget(ControlWidget& item, const ControlDescription& control, GtkFixed* fixed);
void ShowControlState(const ControlWidget& item, const ControlDescription& control);
void DropControlWidget(ControlWidget& item);

// "&" marks become GTK's "_" marks; a plain "_" is doubled.
std::string GtkMnemonicText(const std::string& text);

}  // namespace emu::gtk
