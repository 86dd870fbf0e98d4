// Dialog units: a template measures in quarters of the dialog font's average
// character width and eighths of its height, so that a dialog fits its font.
#pragma once

#include "platform/emu/dialog/dialog_view.h"
#include "platform/win32.h"

namespace emu {

struct BaseUnits {
  int x;  // pixels of four horizontal dialog units
  int y;  // pixels of eight vertical dialog units
};

// As the platform does: the average width of the 52 letters, rounded, and
// the height of the character cell.
BaseUnits BaseUnitsOf(const FontMetrics& font);

// A rectangle of dialog units (left, top, width, height) in pixels.
win::RECT ToPixels(const BaseUnits& units, int x, int y, int cx, int cy);

}  // namespace emu
