// Showing the colours: the logical palette in the saver's device context,
// rotated or cross-faded in place with AnimatePalette at a limited rate.
#pragma once

#include <cstdint>

#include "platform/win32.h"

struct PaletteState;

extern win::HPALETTE animatedPalette;
extern win::HPALETTE previousPalette;

// Null when memory or the palette cannot be had: the saver then runs without
// animation, and TickPalette and DestroyPaletteState accept that null.
PaletteState* CreatePaletteState(win::HDC dc);
void TickPalette(PaletteState* state, std::uint32_t intervalMs);
void AdvancePalette(PaletteState* state);
int DestroyPaletteState(PaletteState* state);
