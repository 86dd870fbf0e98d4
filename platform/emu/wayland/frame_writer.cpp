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

void ForgetGathered(ShmBuffer& buffer) {
  for (int y = buffer.outdatedTop; y < buffer.outdatedBottom; ++y) buffer.outdated[std::size_t(y)] = {};
  buffer.outdatedTop = buffer.outdatedBottom = 0;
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
  const int first = std::max(marks.top - shown.top, 0),
            last = std::min(marks.bottom - shown.top, shown.height);
  for (int y = first; y < last; ++y) {
    const gdi::RowMark& mark = marks.rows[std::size_t(shown.top + y)];
    const int left = std::max(mark.left - shown.left, 0),
              right = std::min(mark.right - shown.left, shown.width);
    if (left >= right) continue;
    gdi::RowMark& outdated = buffer.outdated[std::size_t(y)];
    const bool had = outdated.left < outdated.right;
    outdated = {had ? std::min(outdated.left, left) : left, had ? std::max(outdated.right, right) : right};
    const bool any = buffer.outdatedTop < buffer.outdatedBottom;
    buffer.outdatedTop = any ? std::min(buffer.outdatedTop, y) : y;
    buffer.outdatedBottom = any ? std::max(buffer.outdatedBottom, y + 1) : y + 1;
  }
}

BufferArea WriteGathered(ShmBuffer& buffer, gdi::Surface& screen, const win::RECT& source,
                         const std::uint32_t table[256], std::uint64_t paletteGeneration) {
  const bool everything = WritesEverything(buffer, source, paletteGeneration);
  const Shown shown = ShownPart(buffer, screen, source);
  if (everything && (shown.width < buffer.width() || shown.height < buffer.height()))
    std::memset(buffer.Row(0), 0, static_cast<std::size_t>(buffer.width()) * buffer.height() * 4);
  const std::uint8_t* pixels = gdi::Pixels(screen).data();
  BufferArea written{buffer.width(), buffer.height(), 0, 0};
  // What was gathered stays within the part shown, also had the screen shrunk since.
  const int top = everything ? 0 : buffer.outdatedTop,
            bottom = everything ? shown.height : std::min(buffer.outdatedBottom, shown.height);
  for (int y = top; y < bottom; ++y) {
    const gdi::RowMark& outdated = buffer.outdated[std::size_t(y)];
    const gdi::RowMark part{everything ? 0 : outdated.left,
                            everything ? shown.width : std::min(outdated.right, shown.width)};
    if (part.left >= part.right) continue;
    const std::uint8_t* row = pixels + static_cast<std::size_t>(shown.top + y) * screen.width + shown.left;
    gdi::PackIndices(row + part.left, static_cast<std::size_t>(part.right - part.left), table,
                     buffer.Row(y) + part.left);
    written = {std::min(written.left, part.left), std::min(written.top, y),
               std::max(written.right, part.right), y + 1};
  }
  if (everything) written = {0, 0, buffer.width(), buffer.height()};
  ForgetGathered(buffer);
  buffer.valid = true;
  buffer.paletteGeneration = paletteGeneration;
  buffer.sourceX = source.left;
  buffer.sourceY = source.top;
  return written;
}

}  // namespace emu::wayland
