// The registry file's text: the registry's export format.
#include <cstdio>
#include <optional>

#include "platform/emu/kernel/registry.h"
#include "platform/emu/kernel/text.h"

namespace emu {
namespace {

constexpr std::string_view kRoot = "HKEY_CURRENT_USER";
constexpr std::string_view kHeader = "REGEDIT4";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Sixteen digits fill 64 bits exactly, so the length check rules out overflow before the limit is
// compared. With a limit of 0xFF, "ff" passes and "100" (256) fails. On failure the output is left
// alone.
bool ParseHexNumber(std::string_view text, unsigned long long limit, unsigned long long* out) {
  if (text.empty() || text.size() > 16) return false;
  unsigned long long value = 0;
  for (char c : text) {
    int digit = HexDigit(c);
    if (digit < 0) return false;
    value = value * 16 + unsigned(digit);
  }
  if (value > limit) return false;
  *out = value;
  return true;
}

// "text" with \\ and \" escapes; rest is left after the closing quote.
bool ParseQuoted(std::string_view& rest, std::string* out) {
  if (rest.empty() || rest.front() != '"') return false;
  out->clear();
  for (std::size_t i = 1; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == '"') {
      // The caller's view moves only on success; after a failure it still starts at the opening
      // quote.
      rest.remove_prefix(i + 1);
      return true;
    }
    // A backslash makes the next character literal, whatever it is, so an escaped quote does not
    // end the text and \n yields a plain n.
    if (c == '\\' && i + 1 < rest.size()) c = rest[++i];
    out->push_back(c);
  }
  return false;
}

// Empty text gives no bytes and is valid, and one trailing comma is accepted. An empty item
// between commas fails, because ParseHexNumber refuses empty text.
bool ParseHexBytes(std::string_view text, std::vector<std::uint8_t>* out) {
  out->clear();
  while (!(text = Trim(text)).empty()) {
    std::size_t comma = text.find(',');
    unsigned long long byte = 0;
    if (!ParseHexNumber(Trim(text.substr(0, comma)), 0xFF, &byte)) return false;
    out->push_back(std::uint8_t(byte));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return true;
}

// Tells the three forms apart by how they begin. The value may be half filled when this returns
// false, so callers must then drop it.
bool ParseData(std::string_view text, RegistryValue* value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '"') {
    std::string content;
    if (!ParseQuoted(text, &content) || !Trim(text).empty()) return false;
    value->type = win::REG_SZ;
    value->data.assign(content.begin(), content.end());
    // The terminating zero belongs to the data of a string: "ab" is stored as three bytes, and
    // that is the size a query reports.
    value->data.push_back(0);
    return true;
  }
  unsigned long long number = 0;
  if (text.starts_with("dword:")) {
    if (!ParseHexNumber(text.substr(6), 0xFFFFFFFFull, &number)) return false;
    value->type = win::REG_DWORD;
    value->data = {std::uint8_t(number), std::uint8_t(number >> 8), std::uint8_t(number >> 16),
                   std::uint8_t(number >> 24)};
    return true;
  }
  // Holds for plain "hex:"; the "hex(n):" form overwrites it below.
  value->type = win::REG_BINARY;
  if (text.starts_with("hex(")) {
    std::size_t close = text.find("):");
    if (close == std::string_view::npos || !ParseHexNumber(text.substr(4, close - 4), 0xFFFFFFFFull, &number))
      return false;
    value->type = win::DWORD(number);
    // Leaves the colon in place, so both hex forms meet the same check at the end. In
    // "hex(2):41,00" the bracket closes at index 5, the type is 2 and ":41,00" remains.
    text.remove_prefix(close + 1);
  } else if (!text.starts_with("hex")) {
    return false;
  } else {
    text.remove_prefix(3);
  }
  return text.starts_with(":") && ParseHexBytes(text.substr(1), &value->data);
}

// The quoted name is consumed before the equals sign is looked for, so a name may itself contain
// "=". An "@" stands for the default value, whose name is empty.
bool ParseValueLine(std::string_view line, RegistryValue* value) {
  if (line.starts_with("@")) {
    value->name.clear();
    line.remove_prefix(1);
  } else if (!ParseQuoted(line, &value->name)) {
    return false;
  }
  line = Trim(line);
  return line.starts_with("=") && ParseData(line.substr(1), value);
}

// A section names a key under our one root; any other root is skipped.
bool ParseSection(std::string_view line, std::string* path) {
  // ParseRegistry passes only lines that start with "[" and end with "]", so there are at least
  // two characters to take off.
  std::string_view inner = Trim(line.substr(1, line.size() - 2));
  if (!EqualsIgnoreCase(inner.substr(0, kRoot.size()), kRoot)) return false;
  inner.remove_prefix(kRoot.size());
  // Refuses a root whose name merely begins like ours, such as HKEY_CURRENT_USER_X.
  if (!inner.empty() && inner.front() != '\\') return false;
  *path = std::string(NormalRegistryPath(inner));
  return true;
}

// Escapes just the two characters that ParseQuoted treats specially, so it reads the same text
// back.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

// Quoted form fits only data with a single zero, at the end: ParseQuoted's caller adds exactly one
// back. Line breaks are ruled out because they would split the value's line in the file. A lone
// zero passes and is written as "".
bool IsPlainText(const std::vector<std::uint8_t>& data) {
  if (data.empty() || data.back() != 0) return false;
  for (std::size_t i = 0; i + 1 < data.size(); ++i)
    if (data[i] == 0 || data[i] == '\n' || data[i] == '\r') return false;
  return true;
}

std::string FormatData(const RegistryValue& value) {
  char buffer[16];
  // A REG_DWORD of any other length falls through to the hex form with its type number, which
  // keeps its bytes as they are.
  if (value.type == win::REG_DWORD && value.data.size() == 4) {
    std::snprintf(buffer, sizeof buffer, "dword:%08x",
                  unsigned(value.data[0] | value.data[1] << 8 | value.data[2] << 16 | value.data[3] << 24));
    return buffer;
  }
  if (value.type == win::REG_SZ && IsPlainText(value.data))
    return Quoted(std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size() - 1));
  std::string out = "hex";
  if (value.type != win::REG_BINARY) {
    // The type is written in hexadecimal because ParseData reads it so.
    std::snprintf(buffer, sizeof buffer, "(%x)", unsigned(value.type));
    out += buffer;
  }
  out += ":";
  for (std::size_t i = 0; i < value.data.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%s%02x", i ? "," : "", unsigned(value.data[i]));
    out += buffer;
  }
  return out;
}

// Lines of the file; a value line ending in a backslash goes on in the next.
std::vector<std::string> LogicalLines(std::string_view text) {
  std::vector<std::string> lines;
  bool continued = false;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Section lines are left out so that a header is never joined to the line after it.
    bool continues = !line.empty() && line.back() == '\\' && line.front() != '[';
    if (continues) line.remove_suffix(1);
    // A line is continued only after an earlier one was added, so back() has an element. A line
    // `"a"=hex:01,\` followed by an indented `02` becomes `"a"=hex:01,02`.
    if (continued)
      lines.back() += line;
    else
      lines.emplace_back(line);
    continued = continues;
  }
  return lines;
}

}  // namespace

// A section that appears twice is merged into one key, and of values with the same name the last
// one wins. The header is not checked: it comes before any section, where lines that are not
// sections are passed over.
RegistryHive ParseRegistry(std::string_view text) {
  RegistryHive hive;
  std::optional<std::string> current;  // none inside a section of another root
  for (const std::string& line : LogicalLines(text)) {
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      std::string path;
      current = ParseSection(line, &path) ? std::optional<std::string>(path) : std::nullopt;
      // Adds the key even if no value follows, so an empty section still exists and is written
      // back.
      if (current) SetRegistryKey(hive, *current);
      continue;
    }
    RegistryValue value;
    if (current && ParseValueLine(line, &value)) SetRegistryValue(hive, *current, std::move(value));
  }
  return hive;
}

std::string FormatRegistry(const RegistryHive& hive) {
  std::string out = std::string(kHeader) + "\n";
  for (const RegistryKey& key : hive) {
    // The root's own values go under the bare root name, without a trailing backslash.
    out += "\n[" + std::string(kRoot) + (key.path.empty() ? "" : "\\") + key.path + "]\n";
    for (const RegistryValue& value : key.values)
      out += (value.name.empty() ? std::string("@") : Quoted(value.name)) + "=" + FormatData(value) + "\n";
  }
  return out;
}

}  // namespace emu
