// The GL ES 2 program that shows an image of palette indices through the
// palette: the indices in an 8-bit luminance texture, the 256 colours in a
// 256 x 1 RGBA one, each fragment one texel of each, read at its centre.
#pragma once

#include <GLES2/gl2.h>

#include <optional>
#include <string>

namespace emu::x11 {

struct PaletteProgram {
  GLuint program = 0;
  GLint corner = -1;  // the attribute of the quad's corners, (0, 0) top left to (1, 1)
};

// Compiled and linked in the current context, its samplers bound to units 0
// (indices) and 1 (palette); nullopt with *error when that fails.
std::optional<PaletteProgram> BuildPaletteProgram(std::string* error);

}  // namespace emu::x11
