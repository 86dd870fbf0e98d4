// The table behind every GDI handle of the device. A handle names a slot and
// the slot's generation, so a stale or made-up handle is found invalid rather
// than reaching freed or foreign memory.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/device.h"

namespace gdi {

enum class Kind : std::uint8_t { free, pen, brush, palette, dc };

// Where a logical palette entry stands in the system palette.
enum class Placement : std::uint8_t {
  none,     // not realized yet: drawn with the nearest static colour
  own,      // realized into a system entry of its own
  matched,  // realized onto an existing (static) entry
};

struct PaletteData {
  std::vector<win::PALETTEENTRY> entries;
  std::vector<std::uint8_t> systemIndex;
  std::vector<Placement> placement;
};

struct DcData {
  Surface* surface = nullptr;
  win::POINT origin{};
  win::RECT clip{};  // surface coordinates
  win::HGDIOBJ pen = nullptr;
  win::HGDIOBJ brush = nullptr;
  win::HGDIOBJ palette = nullptr;
  win::HGDIOBJ realized = nullptr;  // the palette last realized through this DC
  bool paletteSupport = true;
};

struct Object {
  Kind kind = Kind::free;
  bool stock = false;
  std::uint16_t generation = 0;
  int selections = 0;       // DCs that have it selected; such an object is not deleted
  win::COLORREF color = 0;  // pens and brushes
  bool hollow = false;      // NULL_PEN, NULL_BRUSH
  PaletteData palette;
  DcData dc;
};

// The live object a handle names when it is of that kind, else nullptr.
// Pointers stay valid only until the next NewObject.
Object* Find(const void* handle, Kind kind);
Object* FindAny(const void* handle);

// A fresh object of that kind and its handle; nullptr when the table is full.
void* NewObject(Kind kind);
void FreeObject(const void* handle);

// The handle of a stock object (WHITE_BRUSH, …, DEFAULT_PALETTE); nullptr if none.
void* StockObject(int which);

// Puts an object into a DC's slot, keeping the selection counts; returns the
// object it replaces.
win::HGDIOBJ SelectInto(win::HGDIOBJ& slot, win::HGDIOBJ object);

// Frees every object but the stock ones; their handles turn invalid.
void ResetObjects();

}  // namespace gdi
