// The renderer's pictures as standard readers see them: libpng for the PNG,
// giflib for the GIF.
#pragma once

#include <gif_lib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

// Decodes a finished picture with a standard library and gives back its raw palette indices and
// colour tables, so that a test can compare them value by value. A PNG is copied into a plain
// struct and libpng's own state is freed before the return. A GIF stays in giflib's structure, and
// its owning pointer closes it. A file that cannot be read throws.
struct IndexedPng {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  std::vector<png_color> palette;
  std::vector<std::uint8_t> indices;  // width * height
};

inline std::unique_ptr<IndexedPng> ReadPng(const std::filesystem::path& path) {
  auto png = std::make_unique<IndexedPng>();  // on the heap: safe across libpng's longjmp
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("no file " + path.string());
  png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(reader);
  // libpng reports an error by jumping back here, so this stands before the first read. The reader
  // and the file are released before the throw.
  if (setjmp(png_jmpbuf(reader))) {
    png_destroy_read_struct(&reader, &info, nullptr);
    std::fclose(file);
    throw std::runtime_error("libpng cannot read " + path.string());
  }
  png_init_io(reader, file);
  png_read_info(reader, info);
  png_get_IHDR(reader, info, &png->width, &png->height, &png->bitDepth, &png->colorType, nullptr, nullptr,
               nullptr);
  png_colorp colors = nullptr;
  int count = 0;
  // The colours belong to info, which is destroyed below, so they are copied.
  if (png_get_PLTE(reader, info, &colors, &count)) png->palette.assign(colors, colors + count);
  // With 8-bit indices a row takes width bytes: 200 x 150 gives 30000.
  png->indices.resize(std::size_t(png_get_rowbytes(reader, info)) * png->height);
  std::vector<png_bytep> rows;
  for (png_uint_32 y = 0; y < png->height; ++y)
    rows.push_back(&png->indices[y * png_get_rowbytes(reader, info)]);
  png_read_image(reader, rows.data());
  png_read_end(reader, nullptr);
  png_destroy_read_struct(&reader, &info, nullptr);
  std::fclose(file);
  return png;
}

// The whole GIF in memory; closed when it goes.
struct GifDeleter {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifFile = std::unique_ptr<GifFileType, GifDeleter>;

inline GifFile ReadGif(const std::filesystem::path& path) {
  int error = 0;
  GifFile gif(DGifOpenFileName(path.c_str(), &error));
  if (!gif || DGifSlurp(gif.get()) != GIF_OK) throw std::runtime_error("giflib cannot read " + path.string());
  return gif;
}

inline int GifDelay(GifFileType* gif, int frame) {
  GraphicsControlBlock control{};
  // In hundredths of a second; -1 tells a frame without a control block from one whose delay is 0.
  return DGifSavedExtensionToGCB(gif, frame, &control) == GIF_OK ? control.DelayTime : -1;
}
