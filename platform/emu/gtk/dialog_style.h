// How a dialog looks on GTK: the template's font and the compact control
// sizes that dialog units are made for.
#pragma once

#include <string>

namespace emu::gtk {

// The desktop's family for a font face that the platform's dialogs name.
std::string FontFamilyOf(const char* face);

// The style sheet for windows of the style class kDialogStyleClass.
constexpr const char* kDialogStyleClass = "quellix-dialog";
std::string DialogStyleSheet(const std::string& family, int pointSize);

}  // namespace emu::gtk
