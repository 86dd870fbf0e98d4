/*
 * Runs grim as a client of the given sway, reads the picture back from a temporary folder into
 * memory, and counts pixels in it. Counting rests on sorting colours into black, sway's grey and
 * everything else, which counts as drawn. The two comparisons walk a pair of pictures pixel by
 * pixel.
 */
#include "tests/wayland/screenshot.h"

#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace waylandtest {
namespace {

bool Black(const gdi::Rgb& color) { return color.r == 0 && color.g == 0 && color.b == 0; }

// Where no surface is, sway shows a dark grey of its own.
bool Background(const gdi::Rgb& color) { return color.r == 63 && color.g == 63 && color.b == 63; }

}  // namespace

// grim writes a binary PPM: "P6 width height 255", one space, then RGB bytes.
Screenshot::Screenshot(const HeadlessSway& sway, const std::string& output) {
  std::string folder = MakeTempFolder("grim");
  if (folder.empty()) return;
  std::string file = folder + "/shot.ppm";
  std::vector<std::string> command = {"grim", "-t", "ppm"};
  if (!output.empty()) command.insert(command.end(), {"-o", output});
  command.push_back(file);
  if (RunClient(sway, command) == 0) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int most = 0;
    in >> magic >> width_ >> height_ >> most;
    // Extraction stops before the separator, so it is taken here; left in, it would shift every
    // colour byte by one.
    in.get();
    if (magic == "P6" && most == 255 && width_ > 0 && height_ > 0) {
      rgb_.resize(static_cast<std::size_t>(width_) * height_ * 3);
      in.read(reinterpret_cast<char*>(rgb_.data()), static_cast<std::streamsize>(rgb_.size()));
    }
    // A failed parse or short read zeroes the size, so the counting loops visit no pixels.
    if (!in) width_ = height_ = 0;
  }
  std::filesystem::remove_all(folder);
}

// The caller keeps x and y inside the picture. At width 100, pixel (2, 1) starts at byte (100 + 2)
// * 3 = 306.
gdi::Rgb Screenshot::Color(int x, int y) const {
  const std::uint8_t* p = rgb_.data() + (static_cast<std::size_t>(y) * width_ + x) * 3;
  return {p[0], p[1], p[2]};
}

bool Screenshot::Drawn(int x, int y) const { return !Black(Color(x, y)) && !Background(Color(x, y)); }

int Screenshot::DrawnPixels() const {
  int drawn = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) drawn += Drawn(x, y);
  }
  return drawn;
}

int Screenshot::BackgroundPixels() const {
  int background = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) background += Background(Color(x, y));
  }
  return background;
}

int Recoloured(const Screenshot& before, const Screenshot& after) {
  // Pictures of unequal size count as no change, also when just one capture failed.
  if (before.width() != after.width() || before.height() != after.height()) return 0;
  int changed = 0;
  for (int y = 0; y < before.height(); ++y) {
    for (int x = 0; x < before.width(); ++x) {
      gdi::Rgb a = before.Color(x, y), b = after.Color(x, y);
      // Only black is left out: a pixel turning from sway's grey to red counts.
      changed += !Black(a) && !Black(b) && (a.r != b.r || a.g != b.g || a.b != b.b);
    }
  }
  return changed;
}

int Reshaped(const Screenshot& before, const Screenshot& after) {
  if (before.width() != after.width() || before.height() != after.height()) return 0;
  int changed = 0;
  for (int y = 0; y < before.height(); ++y) {
    // Counts pixels drawn in exactly one picture; red turning blue adds nothing.
    for (int x = 0; x < before.width(); ++x) changed += before.Drawn(x, y) != after.Drawn(x, y);
  }
  return changed;
}

}  // namespace waylandtest
