// quellix-make-icon: draws the program's icon (a dark tile with three
// overlapping polygons in the saver's manner) into a multi-size .ico file.
// res/quellix.ico was made with it: `quellix-make-icon res/quellix.ico`.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Point {
  double x, y;
};

struct Shape {
  std::vector<Point> corners;  // in units of the icon's side
  std::uint8_t red, green, blue;
};

const std::vector<Shape> kShapes = {
    {{{0.12, 0.20}, {0.70, 0.10}, {0.55, 0.62}, {0.20, 0.72}}, 200, 30, 160},
    {{{0.35, 0.30}, {0.90, 0.40}, {0.80, 0.88}, {0.30, 0.78}}, 20, 190, 220},
    {{{0.45, 0.15}, {0.86, 0.22}, {0.40, 0.60}}, 250, 210, 40},
};

// Even-odd rule, as the saver fills its polygons.
bool Inside(const std::vector<Point>& corners, double x, double y) {
  bool inside = false;
  for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const Point& a = corners[i];
    const Point& b = corners[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Blue, green, red, alpha of one pixel, from 4 x 4 samples.
std::uint32_t Pixel(int px, int py, int size) {
  const int kSamples = 4;
  double blue = 0, green = 0, red = 0;
  for (int sy = 0; sy < kSamples; ++sy) {
    for (int sx = 0; sx < kSamples; ++sx) {
      double x = (px + (sx + 0.5) / kSamples) / size;
      double y = (py + (sy + 0.5) / kSamples) / size;
      std::uint8_t r = 8, g = 8, b = 16;  // the tile
      for (const Shape& shape : kShapes) {
        if (Inside(shape.corners, x, y)) r = shape.red, g = shape.green, b = shape.blue;
      }
      red += r, green += g, blue += b;
    }
  }
  const double n = kSamples * kSamples;
  return std::uint32_t(blue / n) | std::uint32_t(green / n) << 8 | std::uint32_t(red / n) << 16 | 0xFFu << 24;
}

void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// One image: an info header of twice the height, the colours bottom-up, then
// an all-opaque mask with rows padded to 32 bits.
std::string Image(int size) {
  std::string out;
  const std::uint32_t maskRow = (size + 31) / 32 * 4;
  Put32(out, 40);
  Put32(out, size);
  Put32(out, size * 2);
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);
  Put32(out, size * size * 4 + maskRow * size);
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) Put32(out, Pixel(x, y, size));
  }
  out.append(maskRow * size, '\0');
  return out;
}

std::string Icon(const std::vector<int>& sizes) {
  std::string directory, images;
  Put16(directory, 0);
  Put16(directory, 1);
  Put16(directory, sizes.size());
  std::uint32_t offset = 6 + 16 * sizes.size();
  for (int size : sizes) {
    std::string image = Image(size);
    directory += static_cast<char>(size);
    directory += static_cast<char>(size);
    Put16(directory, 0);
    Put16(directory, 1);
    Put16(directory, 32);
    Put32(directory, image.size());
    Put32(directory, offset);
    offset += image.size();
    images += image;
  }
  return directory + images;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::cout << "usage: quellix-make-icon OUTPUT.ico\nDraws the program's icon in 16, 32 and 48 pixels.\n";
    return argc == 2 ? 0 : 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << Icon({16, 32, 48});
  if (!out.flush()) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
