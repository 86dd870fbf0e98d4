#include "platform/gdi/line_rows.h"

namespace gdi {

void LineRows::Start(LinePoint from, LinePoint to) {
  const std::int64_t dx = to.x - from.x, dy = to.y - from.y;
  const std::int64_t width = dx >= 0 ? dx : -dx, height = dy >= 0 ? dy : -dy;
  from_ = from;
  startX_ = from.x;
  xMajor_ = width >= height;
  rightward_ = dx >= 0;
  down_ = dy >= 0;
  major_ = std::max(width, height);
  minor_ = std::min(width, height);
  length_ = major_;
  // The row of the last pixel, counted from the start's.
  std::int64_t last = 0;
  if (major_ == 0) {
    top = bottom = from.y;
    return;
  }
  if (!xMajor_) {
    last = height - 1;
  } else if (height > 0) {
    last = FloorMulAddDiv(2 * (width - 1), height, width, 2 * width);
  }
  top = down_ ? from.y : from.y - last;
  bottom = down_ ? from.y + last + 1 : from.y + 1;
}

void LineRows::Seek(std::int64_t y) {
  row_ = y;
  const std::int64_t sign = down_ ? 1 : -1;
  const std::int64_t offset = sign * (y - from_.y);  // rows from the start's, along the line
  if (major_ == 0) return;
  if (!xMajor_) {
    steps_.Start(2 * offset, minor_, major_, 2 * major_, sign * 2 * minor_);
    return;
  }
  if (minor_ == 0) {  // a level line: its one row holds all its pixels
    steps_ = {};
    steps_.value = -length_;
    previous_ = 0;
    return;
  }
  // The boundary walked is K(m + 1) going down and K(m) going up; the
  // other one of the row is previous_.
  const std::int64_t walked = down_ ? offset + 1 : offset, other = walked - sign;
  steps_.Start(1 - 2 * walked, major_, 0, 2 * minor_, -sign * 2 * major_);
  previous_ = -FloorMulAddDiv(1 - 2 * other, major_, 0, 2 * minor_);
}

}  // namespace gdi
