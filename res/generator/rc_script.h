// Reads the subset of the resource-script language that res/quellix.rc uses,
// so that the Linux build takes its tables from the same script that the
// Windows build compiles.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

struct Control {
  std::string text;
  int id = 0;
  std::string className;
  std::uint32_t style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
};

struct Dialog {
  int id = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::uint32_t style = 0;
  std::string caption;
  int pointSize = 0;
  std::string fontName;
  std::vector<Control> controls;
};

struct StringRow {
  int id = 0;
  std::string text;
};

struct Icon {
  int id = 0;
  std::string file;  // as written in the script: relative to the script's folder
};

struct Script {
  std::vector<StringRow> strings;
  std::vector<Dialog> dialogs;
  std::vector<Icon> icons;
};

// A statement outside the subset, or a malformed one, with the line it is on.
struct Error : std::runtime_error {
  Error(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message) {}
};

Script ParseScript(std::string_view text);

}  // namespace rc
