/*
 * Picks the visual and colormap for the saver's windows and brings the system palette to them.
 * ChooseVisual makes a colormap of our own, which ReleaseVisual frees; ChildVisual may swap in the
 * host window's colormap for a child. The indexed flag set here decides the rest:
 * StoreSystemPalette writes colours into an indexed colormap, while FillPixelTable gives identity
 * indices there and packed pixels on a true-colour visual.
 */
#include "platform/emu/x11/visual.h"

#include <X11/Xutil.h>

#include "platform/emu/x11/x_errors.h"

namespace emu::x11 {
namespace {

// Indices can be shown unchanged only if the cells can be rewritten and there is one for each of
// the 256 palette entries.
bool ShowsPaletteIndices(const XVisualInfo& info) {
  bool writable = info.c_class == PseudoColor || info.c_class == GrayScale;
  return writable && info.depth == 8 && info.colormap_size >= 256;
}

std::optional<XVisualInfo> DefaultVisualInfo(::Display* display, int screen) {
  XVisualInfo templ{};
  templ.visualid = XVisualIDFromVisual(DefaultVisual(display, screen));
  int count = 0;
  XVisualInfo* found = XGetVisualInfo(display, VisualIDMask, &templ, &count);
  if (found == nullptr) return std::nullopt;
  XVisualInfo info = found[0];
  XFree(found);
  return info;
}

// The colormap of parent when it is for this visual and not the screen's
// shared one, which other clients' colours live in.
std::optional<Colormap> PrivateColormapOf(::Display* display, ::Window parent, const VisualChoice& choice) {
  XWindowAttributes attributes{};
  // The parent belongs to another client and may vanish at any time; the trap turns the X error
  // into "no colormap".
  ErrorTrap trap(display);
  Status found = XGetWindowAttributes(display, parent, &attributes);
  if (trap.Finish() != Success || !found || attributes.colormap == None) return std::nullopt;
  if (attributes.colormap == DefaultColormapOfScreen(attributes.screen)) return std::nullopt;
  if (XVisualIDFromVisual(attributes.visual) != XVisualIDFromVisual(choice.visual)) return std::nullopt;
  return attributes.colormap;
}

// All cells of a colormap nobody has allocated from, or of one made with
// every cell writable.
bool AllCellsAreOurs(::Display* display, const VisualChoice& choice) {
  {
    // All 256 or nothing: one cell already taken makes the request fail. Success only reserves the
    // cells and writes no colours. The inner block ends this trap before the next one starts.
    unsigned long pixels[256];
    ErrorTrap refused(display);  // BadAlloc when some are taken
    if (XAllocColorCells(display, choice.colormap, False, nullptr, 0, pixels, 256) != 0) return true;
  }
  ErrorTrap trap(display);
  // A colormap created with AllocAll has no free cells to allocate, yet accepts stores, so a store
  // without an error proves every cell writable.
  StoreSystemPalette(display, choice);
  return trap.Finish() == Success;
}

}  // namespace

std::optional<VisualChoice> ChooseVisual(::Display* display, int screen, std::string* error) {
  std::optional<XVisualInfo> info = DefaultVisualInfo(display, screen);
  if (info && ShowsPaletteIndices(*info)) {
    // AllocAll makes every cell writable from the start, as StoreSystemPalette needs.
    Colormap map = XCreateColormap(display, RootWindow(display, screen), info->visual, AllocAll);
    return VisualChoice{info->visual, info->depth, map, true};
  }
  if (!info || info->c_class != TrueColor) {
    // info may be empty here, and XMatchVisualInfo needs a structure to fill.
    info.emplace();
    if (!XMatchVisualInfo(display, screen, 24, TrueColor, &*info)) {
      *error = "the X screen has neither a true-colour nor an 8-bit PseudoColor visual";
      return std::nullopt;
    }
  }
  Colormap map = XCreateColormap(display, RootWindow(display, screen), info->visual, AllocNone);
  return VisualChoice{info->visual, info->depth, map, false};
}

// Frees the colormap whoever made it, so pass the choice from ChooseVisual, not one that
// ChildVisual gave a host's colormap.
void ReleaseVisual(::Display* display, const VisualChoice& choice) {
  XFreeColormap(display, choice.colormap);
}

VisualChoice ChildVisual(::Display* display, ::Window parent, const VisualChoice& choice) {
  if (!choice.indexed) return choice;
  std::optional<Colormap> hosts = PrivateColormapOf(display, parent, choice);
  if (!hosts) return choice;
  VisualChoice borrowed = choice;
  borrowed.colormap = *hosts;
  return AllCellsAreOurs(display, borrowed) ? borrowed : choice;
}

void StoreSystemPalette(::Display* display, const VisualChoice& choice) {
  const gdi::Rgb* palette = gdi::SystemPalette();
  XColor colors[256];
  for (int i = 0; i < 256; ++i) {
    colors[i].pixel = static_cast<unsigned long>(i);
    // Scales 8 bits to the 16 that X uses, reaching both ends: 0 stays 0, 128 gives 32896 and 255
    // gives 65535.
    colors[i].red = static_cast<unsigned short>(palette[i].r * 257);
    colors[i].green = static_cast<unsigned short>(palette[i].g * 257);
    colors[i].blue = static_cast<unsigned short>(palette[i].b * 257);
    colors[i].flags = DoRed | DoGreen | DoBlue;
  }
  XStoreColors(display, choice.colormap, colors, 256);
}

void FillPixelTable(const VisualChoice& choice, PixelTable& table) {
  if (choice.indexed) return FillIdentityTable(table);
  const Visual& visual = *choice.visual;
  gdi::PixelFormat format{static_cast<std::uint32_t>(visual.red_mask),
                          static_cast<std::uint32_t>(visual.green_mask),
                          static_cast<std::uint32_t>(visual.blue_mask)};
  gdi::PackSystemPalette(format, table.data());
}

ImageLayout LayoutOf(const XImage& image) { return {image.bits_per_pixel, image.byte_order == MSBFirst}; }

}  // namespace emu::x11
