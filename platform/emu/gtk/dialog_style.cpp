#include "platform/emu/gtk/dialog_style.h"

#include "platform/emu/kernel/text.h"

namespace emu::gtk {
namespace {

// Controls keep to the sizes of their templates: no minimum sizes or wide
// paddings of the theme, and scroll bars with their arrow buttons.
constexpr const char* kStyleSheet = R"(
.DIALOG, .DIALOG * { font-family: "FAMILY"; font-size: SIZEpt; }
.DIALOG button { min-height: 0; min-width: 0; padding: 0 4px; }
.DIALOG entry { min-height: 0; min-width: 0; padding: 0 3px; }
.DIALOG checkbutton, .DIALOG radiobutton { min-height: 0; padding: 0; }
.DIALOG check, .DIALOG radio { min-height: 12px; min-width: 12px; margin: 0 4px 0 0; }
.DIALOG scrollbar { -GtkScrollbar-has-backward-stepper: true; -GtkScrollbar-has-forward-stepper: true; }
.DIALOG scrollbar button { min-width: 14px; min-height: 14px; padding: 0; }
.DIALOG scrollbar slider { min-width: 14px; min-height: 10px; }
)";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

// The platform's own sans-serif dialog faces have no namesakes on a desktop.
std::string FontFamilyOf(const char* face) {
  for (const char* builtIn : {"Helv", "MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "System"})
    if (face && EqualsIgnoreCase(face, builtIn)) return "Sans";
  return face && *face ? face : "Sans";
}

std::string DialogStyleSheet(const std::string& family, int pointSize) {
  std::string sheet = kStyleSheet;
  ReplaceAll(sheet, "DIALOG", kDialogStyleClass);
  ReplaceAll(sheet, "FAMILY", family);
  ReplaceAll(sheet, "SIZE", std::to_string(pointSize));
  return sheet;
}

}  // namespace emu::gtk
