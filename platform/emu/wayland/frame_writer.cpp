#include "platform/emu/wayland/frame_writer.h"

#include <algorithm>
#include <cstring>

namespace emu::wayland {
namespace {

// The part of the screen the buffer shows: its top-left on the surface and
// its size there.
struct Shown {
  int left, top, width, height;
};

Shown ShownPart(const ShmBuffer& buffer, const gdi::Surface& screen, const win::RECT& source) {
  const int left = std::max<int>(source.left, 0), top = std::max<int>(source.top, 0);
  return {left, top, std::clamp<int>(std::min<int>(source.right, screen.width) - left, 0, buffer.width()),
          std::clamp<int>(std::min<int>(source.bottom, screen.height) - top, 0, buffer.height())};
}

// The one place that decides whether a frame writes everything.
bool WritesEverything(const ShmBuffer& buffer, const win::RECT& source, std::uint64_t paletteGeneration) {
  return !buffer.valid || buffer.paletteGeneration != paletteGeneration || buffer.sourceX != source.left ||
         buffer.sourceY != source.top;
}

}  // namespace

// A pass that left the buffer out cleared marks it never saw: it is written
// whole next time.
void GatherMarks(ShmBuffer& buffer, gdi::Surface& screen, const win::RECT& source) {
  const gdi::SurfaceMarks& marks = gdi::Marks(screen);
  if (marks.clears > buffer.marksSeen + 1) buffer.valid = false;
  buffer.marksSeen = marks.clears;
  const Shown shown = ShownPart(buffer, screen, source);
  gdi::WalkMarkedSpans(
      marks, {shown.left, shown.top, shown.left + shown.width, shown.top + shown.height}, false,
      [&](int y, int left, int right) {
        gdi::MarkRow(buffer.outdated, y - shown.top, left - shown.left, right - shown.left);
      },
      [](const win::RECT&) {});
}

BufferArea WriteGathered(ShmBuffer& buffer, gdi::Surface& screen, const win::RECT& source,
                         const std::uint32_t table[256], std::uint64_t paletteGeneration) {
  const bool everything = WritesEverything(buffer, source, paletteGeneration);
  const Shown shown = ShownPart(buffer, screen, source);
  if (everything && (shown.width < buffer.width() || shown.height < buffer.height()))
    std::memset(buffer.Row(0), 0, static_cast<std::size_t>(buffer.width()) * buffer.height() * 4);
  const std::uint8_t* pixels = gdi::Pixels(screen).data();
  win::RECT written{};
  // What was gathered stays within the part shown, also had the screen shrunk since.
  gdi::WalkMarkedBands(
      buffer.outdated, {0, 0, shown.width, shown.height}, everything,
      [&](int y, int left, int right) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(shown.top + y) * screen.width + shown.left;
        gdi::PackIndices(row + left, static_cast<std::size_t>(right - left), table, buffer.Row(y) + left);
      },
      [&](const win::RECT& band) { gdi::Widen(written, band); });
  gdi::ForgetMarkedRows(buffer.outdated);
  buffer.valid = true;
  buffer.paletteGeneration = paletteGeneration;
  buffer.sourceX = source.left;
  buffer.sourceY = source.top;
  if (everything) return {0, 0, buffer.width(), buffer.height()};
  if (written.left >= written.right) return {buffer.width(), buffer.height(), 0, 0};
  return {written.left, written.top, written.right, written.bottom};
}

}  // namespace emu::wayland
