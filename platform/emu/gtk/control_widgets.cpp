/*
 * Builds the GTK widget for a control and later brings it into line with the control's
 * description. MakeControlWidget picks the widget by kind, sizes and places it, but leaves its
 * text empty; ShowControlState then fills in text, sensitivity, check mark and scroll range, and
 * can be repeated at each change. The ControlWidget carries the kind, which decides the casts made
 * on its widget, and holds its own references to the partner and the adjustment until
 * DropControlWidget.
 */
#include "platform/emu/gtk/control_widgets.h"

namespace emu::gtk {
namespace {

constexpr win::DWORD kStaticAlignMask = 0x0003;  // SS_LEFT 0, SS_CENTER 1, SS_RIGHT 2

// Texts that do not fit end in an ellipsis rather than widen the control.
void LetLabelShrink(GtkWidget* widget) {
  // Buttons hold their label as a child. A group box's frame is a bin too, but has no child, and
  // GTK_IS_LABEL is false for null, so it is passed over.
  GtkWidget* label = GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : widget;
  if (GTK_IS_LABEL(label)) gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
}

GtkWidget* MakeStaticText(const ControlDescription& control) {
  GtkWidget* label = gtk_label_new_with_mnemonic("");
  win::DWORD align = control.style & kStaticAlignMask;
  gtk_label_set_xalign(GTK_LABEL(label), align == win::SS_RIGHT ? 1.0f : align == 1 ? 0.5f : 0.0f);
  gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
  return label;
}

GtkWidget* MakeGroupBox() {
  GtkWidget* frame = gtk_frame_new(nullptr);
  gtk_frame_set_label_widget(GTK_FRAME(frame), gtk_label_new_with_mnemonic(""));
  return frame;
}

GtkWidget* MakeEditBox() {
  GtkWidget* entry = gtk_entry_new();
  gtk_editable_set_editable(GTK_EDITABLE(entry), false);
  // An entry otherwise asks for a wide minimum of its own, which would override a narrower
  // template width; one character lets the size request decide.
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);
  return entry;
}

GtkWidget* MakeWidget(ControlWidget& item, const ControlDescription& control) {
  switch (control.kind) {
    case ControlKind::pushButton: {
      GtkWidget* button = gtk_button_new_with_mnemonic("");
      gtk_widget_set_can_default(button, true);
      return button;
    }
    case ControlKind::checkBox:
      return gtk_check_button_new_with_mnemonic("");
    case ControlKind::radioButton:
      // A GTK radio group keeps one button active, so a radio button cannot simply be cleared: its
      // partner is activated instead. The partner goes into no container, so the item must own the
      // reference.
      item.partner = GTK_WIDGET(g_object_ref_sink(gtk_radio_button_new(nullptr)));
      return gtk_radio_button_new_with_mnemonic_from_widget(GTK_RADIO_BUTTON(item.partner), "");
    case ControlKind::groupBox:
      return MakeGroupBox();
    case ControlKind::editBox:
      return MakeEditBox();
    case ControlKind::scrollBar:
      // The item keeps a reference of its own beside the scroll bar's, since ShowControlState
      // configures the range through it.
      item.adjustment = GTK_ADJUSTMENT(g_object_ref_sink(gtk_adjustment_new(0, 0, 0, 1, 1, 0)));
      return gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, item.adjustment);
    case ControlKind::staticText:
    default:
      return MakeStaticText(control);
  }
}

void ShowText(const ControlWidget& item, const std::string& text) {
  switch (item.kind) {
    case ControlKind::editBox:
      gtk_entry_set_text(GTK_ENTRY(item.widget), text.c_str());
      break;
    case ControlKind::staticText:
      gtk_label_set_text_with_mnemonic(GTK_LABEL(item.widget), GtkMnemonicText(text).c_str());
      break;
    case ControlKind::groupBox:
      gtk_label_set_text_with_mnemonic(GTK_LABEL(gtk_frame_get_label_widget(GTK_FRAME(item.widget))),
                                       GtkMnemonicText(text).c_str());
      break;
    case ControlKind::scrollBar:
      break;
    default:
      // Push buttons, check boxes and radio buttons arrive here. Setting the text can replace the
      // button's inner label, so the ellipsis is set again afterwards.
      gtk_button_set_label(GTK_BUTTON(item.widget), GtkMnemonicText(text).c_str());
      LetLabelShrink(item.widget);
      break;
  }
}

}  // namespace

void MakeControlWidget(ControlWidget& item, const ControlDescription& control, GtkFixed* fixed) {
  item.kind = control.kind;
  item.widget = MakeWidget(item, control);
  LetLabelShrink(item.widget);
  gtk_widget_set_can_focus(item.widget,
                           control.kind != ControlKind::staticText && control.kind != ControlKind::groupBox);
  gtk_widget_set_size_request(item.widget, control.rect.right - control.rect.left,
                              control.rect.bottom - control.rect.top);
  gtk_fixed_put(fixed, item.widget, control.rect.left, control.rect.top);
}

void ShowControlState(const ControlWidget& item, const ControlDescription& control) {
  ShowText(item, control.text);
  gtk_widget_set_sensitive(item.widget, control.enabled);
  bool checked = control.check == win::BST_CHECKED;
  if (item.kind == ControlKind::checkBox)
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(item.widget), checked);
  if (item.kind == ControlKind::radioButton)
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(checked ? item.widget : item.partner), true);
  // During a drag GTK owns the thumb's position; configuring the adjustment then would pull the
  // thumb from under the mouse.
  if (item.adjustment && !item.tracking)
    gtk_adjustment_configure(item.adjustment, control.scrollPos, control.scrollMin, control.scrollMax, 1, 1,
                             0);
}

// The widget itself is not released here, because its container owns it. Clearing the pointers
// makes a second call do nothing.
void DropControlWidget(ControlWidget& item) {
  if (item.partner) g_object_unref(item.partner);
  if (item.adjustment) g_object_unref(item.adjustment);
  item.partner = nullptr;
  item.adjustment = nullptr;
}

// With plain text "Save_as" and mark index 0 the result is "_Save__as": the mark goes before its
// character, and the literal underscore is doubled. A negative index matches no character, so no
// mark is added.
std::string GtkMnemonicText(const std::string& text) {
  MnemonicText split = SplitMnemonic(text);
  std::string result;
  for (std::size_t i = 0; i < split.plain.size(); ++i) {
    if (int(i) == split.marked) result += '_';
    result += split.plain[i];
    if (split.plain[i] == '_') result += '_';
  }
  return result;
}

}  // namespace emu::gtk
