// The visual the saver's windows use and how the system palette reaches it:
// converted into a true-colour visual's pixels, or, on a PseudoColor visual,
// written into a colormap of 256 cells of ours so that indices are shown as
// they are.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "platform/emu/x11/pixel_format.h"
#include "platform/gdi/device.h"

namespace emu::x11 {

struct VisualChoice {
  Visual* visual = nullptr;
  int depth = 0;
  Colormap colormap = 0;
  bool indexed = false;  // the colormap holds the system palette
};

// The screen's default visual when it can show the palette, else a 24-bit
// true-colour one; nullopt with *error when the screen has neither.
std::optional<VisualChoice> ChooseVisual(::Display* display, int screen, std::string* error);
void ReleaseVisual(::Display* display, const VisualChoice& choice);

// What a child of a host's window uses. On an indexed visual that is the
// host window's own colormap when all its cells can be ours (allocated, or
// writable already): whenever the host installs its window's colormap, as
// hosts do, it shows the saver's colours. Else the saver's own colormap.
VisualChoice ChildVisual(::Display* display, ::Window parent, const VisualChoice& choice);

// Writes all 256 system palette entries into an indexed visual's colormap.
void StoreSystemPalette(::Display* display, const VisualChoice& choice);

// The system palette as pixels of this visual: converted through its masks,
// or, for an indexed visual, the indices themselves.
void FillPixelTable(const VisualChoice& choice, PixelTable& table);

// How an image holds pixels, as the server made it.
ImageLayout LayoutOf(const XImage& image);

}  // namespace emu::x11
