/*
 * Hands out handles for pens, brushes, palettes and DCs, and turns them back into objects. One
 * table, built on first use, holds the stock objects first and then the slots that NewObject
 * fills, taking freed slots before it grows. FreeObject leaves a slot's generation in place and
 * NewObject moves it on, so FindAny, which the other lookups go through, no longer matches the old
 * handle.
 */
#include "platform/gdi/objects.h"

#include <cstdint>

#include "platform/gdi/system_palette.h"

namespace gdi {
namespace {

// A handle is (generation << 16) | (slot + 1). Stock objects have generation
// 0 and live in the first slots; every other object a non-zero generation.
constexpr std::uintptr_t kSlotMask = 0xFFFF;
// The highest slot is then 0xFFFE, whose slot + 1 still fits the handle's low 16 bits.
constexpr std::size_t kMaxSlots = kSlotMask;

struct StockEntry {
  int which;
  Kind kind;
  win::COLORREF color;
  bool hollow;
};

// The position here is also the slot in the table, so StockObject and StockObjectIndex can convert
// without a lookup: WHITE_PEN at index 3 has handle value 4.
constexpr StockEntry kStock[] = {
    {win::WHITE_BRUSH, Kind::brush, win::RGB(255, 255, 255), false},
    {win::BLACK_BRUSH, Kind::brush, win::RGB(0, 0, 0), false},
    {win::NULL_BRUSH, Kind::brush, 0, true},
    {win::WHITE_PEN, Kind::pen, win::RGB(255, 255, 255), false},
    {win::BLACK_PEN, Kind::pen, win::RGB(0, 0, 0), false},
    {win::NULL_PEN, Kind::pen, 0, true},
    {win::DEFAULT_PALETTE, Kind::palette, 0, false},
};
constexpr std::size_t kStockCount = sizeof(kStock) / sizeof(kStock[0]);

// The default palette holds the static colours, already in place.
PaletteData DefaultPalette() {
  PaletteData p;
  const Rgb* system = SystemPalette();
  for (int i = 0; i < kSystemPaletteSize; ++i) {
    // Skipped entries leave no gap in the logical palette, so systemIndex has to record where each
    // colour stands.
    if (!IsStaticEntry(i)) continue;
    p.entries.push_back({system[i].r, system[i].g, system[i].b, 0});
    p.systemIndex.push_back(static_cast<std::uint8_t>(i));
    p.placement.push_back(Placement::matched);
  }
  return p;
}

struct Table {
  std::vector<Object> slots;
  std::vector<std::size_t> freeSlots;
  int live = 0;

  Table() {
    for (const StockEntry& s : kStock) {
      Object o;
      o.kind = s.kind;
      o.stock = true;
      o.color = s.color;
      o.hollow = s.hollow;
      if (s.kind == Kind::palette) o.palette = DefaultPalette();
      slots.push_back(std::move(o));
    }
  }
};

Table& TheTable() {
  static Table table;
  return table;
}

void* HandleOf(std::size_t slot, std::uint16_t generation) {
  return reinterpret_cast<void*>((std::uintptr_t(generation) << 16) | (slot + 1));
}

}  // namespace

Object* FindAny(const void* handle) {
  const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(handle);
  // Low bits of zero, as in a null handle, would make the slot below wrap around.
  if ((value & kSlotMask) == 0 || (value >> 16) > 0xFFFF) return nullptr;
  Table& t = TheTable();
  const std::size_t slot = (value & kSlotMask) - 1;
  if (slot >= t.slots.size()) return nullptr;
  Object& o = t.slots[slot];
  if (o.kind == Kind::free || o.generation != (value >> 16)) return nullptr;
  return &o;
}

Object* Find(const void* handle, Kind kind) {
  Object* o = FindAny(handle);
  return (o != nullptr && o->kind == kind) ? o : nullptr;
}

void* NewObject(Kind kind) {
  Table& t = TheTable();
  std::size_t slot = 0;
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else if (t.slots.size() < kMaxSlots) {
    slot = t.slots.size();
    t.slots.emplace_back();
  } else {
    return nullptr;
  }
  Object& o = t.slots[slot];
  // Read before the object is reset, which would lose it. After 0xFFFF comes 1, because 0 belongs
  // to the stock objects. The first slot after the seven stock ones gives handle 0x10008, and
  // 0x20008 when it is used again.
  const std::uint16_t generation = static_cast<std::uint16_t>(o.generation == 0xFFFF ? 1 : o.generation + 1);
  o = Object{};
  o.kind = kind;
  o.generation = generation;
  ++t.live;
  return HandleOf(slot, generation);
}

// Stock objects and handles that name nothing are ignored. Selections are not looked at, so
// ResetObjects can free objects that are still selected.
void FreeObject(const void* handle) {
  Object* o = FindAny(handle);
  if (o == nullptr || o->stock) return;
  Table& t = TheTable();
  o->kind = Kind::free;
  o->palette = PaletteData{};
  t.freeSlots.push_back(static_cast<std::size_t>(o - t.slots.data()));
  --t.live;
}

void* StockObject(int which) {
  for (std::size_t i = 0; i < kStockCount; ++i) {
    if (kStock[i].which == which) return HandleOf(i, 0);
  }
  return nullptr;
}

int StockObjectIndex(win::HGDIOBJ object) {
  const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(object);
  return value >= 1 && value <= kStockCount ? kStock[value - 1].which : -1;
}

// A null or stale handle changes no count but is stored all the same, so callers check the object
// first where that matters. Selecting the same object again leaves its count as it was.
win::HGDIOBJ SelectInto(win::HGDIOBJ& slot, win::HGDIOBJ object) {
  win::HGDIOBJ previous = slot;
  if (Object* old = FindAny(previous)) --old->selections;
  if (Object* fresh = FindAny(object)) ++fresh->selections;
  slot = object;
  return previous;
}

void ResetObjects() {
  Table& t = TheTable();
  for (std::size_t i = kStockCount; i < t.slots.size(); ++i) {
    if (t.slots[i].kind != Kind::free) FreeObject(HandleOf(i, t.slots[i].generation));
  }
  // The DCs that had these selected are freed above without counting down, so the counts are set
  // back here.
  for (std::size_t i = 0; i < kStockCount; ++i) t.slots[i].selections = 0;
}

int LiveObjectCount() { return TheTable().live; }

}  // namespace gdi
