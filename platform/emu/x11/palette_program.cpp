#include "platform/emu/x11/palette_program.h"

#include <vector>

namespace emu::x11 {
namespace {

// The quad covers the viewport, which is as large as the texture: the
// fragment of pixel (x, y) reads texel (x, y) at its centre. The texture's
// first row is the top one, as on the screen.
constexpr const char* kVertexShader = R"(
attribute vec2 corner;
varying highp vec2 texel;
void main() {
  texel = corner;
  gl_Position = vec4(corner.x * 2.0 - 1.0, 1.0 - corner.y * 2.0, 0.0, 1.0);
}
)";

// An index i is sampled as i / 255; its palette entry's centre is (i + 0.5) / 256.
// Medium precision would miss the texels of a wide screen.
constexpr const char* kFragmentShader = R"(
#ifndef GL_FRAGMENT_PRECISION_HIGH
#error no high precision in fragment shaders
#endif
precision highp float;
uniform sampler2D indices;
uniform sampler2D palette;
varying highp vec2 texel;
void main() {
  float index = texture2D(indices, texel).r * 255.0;
  gl_FragColor = texture2D(palette, vec2((floor(index + 0.5) + 0.5) / 256.0, 0.5));
}
)";

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data())
          : glGetShaderInfoLog(object, length, nullptr, log.data());
  return log.data();
}

GLuint Compile(GLenum kind, const char* source, std::string* error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return shader;
  *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
           " shader not compiled: " + InfoLog(shader, false);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

std::optional<PaletteProgram> BuildPaletteProgram(std::string* error) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  if (vertex == 0) return std::nullopt;
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (fragment == 0) {
    glDeleteShader(vertex);
    return std::nullopt;
  }
  PaletteProgram built{glCreateProgram(), -1};
  glAttachShader(built.program, vertex);
  glAttachShader(built.program, fragment);
  glLinkProgram(built.program);
  glDeleteShader(vertex);  // freed with the program
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(built.program, GL_LINK_STATUS, &linked);
  if (!linked) {
    *error = "shader program not linked: " + InfoLog(built.program, true);
    glDeleteProgram(built.program);
    return std::nullopt;
  }
  glUseProgram(built.program);
  glUniform1i(glGetUniformLocation(built.program, "indices"), 0);
  glUniform1i(glGetUniformLocation(built.program, "palette"), 1);
  built.corner = glGetAttribLocation(built.program, "corner");
  return built;
}

}  // namespace emu::x11
