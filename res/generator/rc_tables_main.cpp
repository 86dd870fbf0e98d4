// quellix-rc-tables: turns the resource script into the C++ tables that the
// Linux build links (declared in platform/emu/user/resources.h).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "res/generator/rc_script.h"

namespace {

// Goes to standard output with exit code 0 for --help, and to standard error with exit code 2 for
// a wrong argument count.
const char kUsage[] =
    "usage: quellix-rc-tables SCRIPT.rc OUTPUT.cpp\n"
    "Reads the resource script (string table, dialogs, icons) and writes the tables\n"
    "of platform/emu/user/resources.h; icon files are read relative to the script.\n";

// Serves the script and the icon files alike. Binary mode keeps every byte as it is on disk. A
// file that cannot be opened throws, which main turns into exit code 1; an empty file gives an
// empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A C++ string literal; octal escapes cannot run into the next character.
std::string Literal(const std::string& text) {
  std::string out = "\"";
  // The unsigned type matters for bytes above 0x7F: 0xE9 is 233 here and becomes \351, while a
  // negative char would be widened to int and print eleven octal digits.
  for (unsigned char c : text) {
    // A question mark is escaped too, so that two in a row cannot begin a trigraph. A line feed
    // followed by the digit 1 comes out as \0121, which reads back as the same two characters
    // because an octal escape ends after three digits.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    }
  }
  return out + "\"";
}

std::string Hex(std::uint32_t value) {
  char text[16];
  // Always eleven characters, such as 0x50010000u, so the buffer has room to spare.
  std::snprintf(text, sizeof text, "0x%08Xu", value);
  return text;
}

void WriteStrings(std::ostream& out, const rc::Script& script) {
  out << "const StringResource stringRows[] = {\n";
  for (const auto& row : script.strings) out << "    {" << row.id << ", " << Literal(row.text) << "},\n";
  out << "};\n";
}

// Takes two passes because each row of dialogRows refers to its dialog's control array by name,
// and that array has to be defined first. The names are built from the ids, so the ids must differ
// between dialogs.
void WriteDialogs(std::ostream& out, const rc::Script& script) {
  for (const auto& dialog : script.dialogs) {
    out << "const DialogControl dialog" << dialog.id << "Controls[] = {\n";
    for (const auto& c : dialog.controls) {
      // The values are matched to the members of DialogControl by position alone, so this order
      // has to follow the struct's declaration.
      out << "    {" << Literal(c.className) << ", " << c.id << ", " << Literal(c.text) << ", " << c.x << ", "
          << c.y << ", " << c.cx << ", " << c.cy << ", " << Hex(c.style) << "},\n";
    }
    out << "};\n";
  }
  out << "const DialogTemplate dialogRows[] = {\n";
  for (const auto& d : script.dialogs) {
    out << "    {" << d.id << ", " << Literal(d.caption) << ", " << Literal(d.fontName) << ", " << d.pointSize
        << ", " << d.x << ", " << d.y << ", " << d.cx << ", " << d.cy << ", " << Hex(d.style) << ", dialog"
        << d.id << "Controls},\n";
  }
  out << "};\n";
}

void WriteIcons(std::ostream& out, const rc::Script& script, const std::filesystem::path& folder) {
  for (const auto& icon : script.icons) {
    // A missing icon file throws here and ends the whole run, before main has opened the output.
    std::string bytes = ReadFile(folder / icon.file);
    out << "const unsigned char icon" << icon.id << "Bytes[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // The inner cast keeps byte 0xFF at 255 instead of -1, and the outer one makes the stream
      // print a number instead of a character. A new row starts at every sixteenth byte.
      out << (i % 16 == 0 ? "\n    " : " ") << unsigned(static_cast<unsigned char>(bytes[i])) << ",";
    }
    out << "\n};\n";
  }
  out << "const IconGroup iconRows[] = {\n";
  for (const auto& icon : script.icons) out << "    {" << icon.id << ", icon" << icon.id << "Bytes},\n";
  out << "};\n";
}

// Every table gets a span; an empty one cannot be an array.
void WriteSpan(std::ostream& out, const char* type, const char* name, const char* rows, bool empty) {
  // Without extern a const object at namespace scope would be local to the generated file, and the
  // rest of the build could not link to it.
  out << "extern const std::span<const " << type << "> " << name << " = ";
  out << (empty ? std::string("{}") : std::string(rows)) << ";\n";
}

// Builds the whole output in memory. The row arrays stay in an unnamed namespace, and only the
// three spans that view them are visible outside it.
std::string Tables(const rc::Script& script, const std::filesystem::path& folder) {
  std::ostringstream out;
  out << "// Written by quellix-rc-tables from the resource script; edit the script instead.\n"
         "#include \"platform/emu/user/resources.h\"\n\n"
         "namespace emu::resource_tables {\nnamespace {\n\n";
  // The emptiness tests here and in the WriteSpan calls must agree: a skipped table has no rows
  // array, so its span has to be written as {}.
  if (!script.strings.empty()) WriteStrings(out, script);
  if (!script.dialogs.empty()) WriteDialogs(out, script);
  if (!script.icons.empty()) WriteIcons(out, script, folder);
  out << "\n}  // namespace\n\n";
  WriteSpan(out, "StringResource", "strings", "stringRows", script.strings.empty());
  WriteSpan(out, "DialogTemplate", "dialogs", "dialogRows", script.dialogs.empty());
  WriteSpan(out, "IconGroup", "icons", "iconRows", script.icons.empty());
  out << "\n}  // namespace emu::resource_tables\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (argc != 3) {
    std::cerr << kUsage;
    return 2;
  }
  std::filesystem::path script = argv[1];
  try {
    // The text is complete before the output is opened, since opening truncates it. A script error
    // or an unreadable icon therefore leaves an earlier output file as it was.
    std::string tables = Tables(rc::ParseScript(ReadFile(script)), script.parent_path());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << tables;
    // The flush brings a late write error, such as a full disk, to light while it can still be
    // reported. A failed open ends up here as well, because the stream is then already in a failed
    // state.
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& error) {
    std::cerr << script.string() << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
