/*
 * Builds JSON text by joining pieces that are already text. JsonFields keeps its fields in the
 * order they were added and lays them out only in Inline or Block, whose result can go into
 * another object through Value. Names and values are put in as given, so a name must need no
 * escaping and a value must be valid JSON.
 */
#include "tools/quellix-render/json_fields.h"

#include <string_view>

namespace {

// open, the items with the separator between them, close. Appended in place:
// a literal + a temporary string makes GCC 12 warn falsely at -O3 (-Wrestrict).
std::string Joined(std::string_view open, const std::vector<std::string>& items, std::string_view separator,
                   std::string_view close) {
  std::string out(open);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out += close;
}

}  // namespace

JsonFields& JsonFields::Number(const char* name, std::int64_t value) {
  return Value(name, std::to_string(value));
}

JsonFields& JsonFields::Value(const char* name, std::string json) {
  fields_.emplace_back(std::string("\"") + name + "\": ", std::move(json));
  return *this;
}

std::string JsonFields::Inline() const {
  std::vector<std::string> items;
  for (const auto& [name, json] : fields_) items.push_back(name + json);
  return Joined("{", items, ", ", "}");
}

// The indent is that of the line the object begins on: with two spaces, the fields get four and
// the closing brace two. The opening brace gets none, as it follows a name.
std::string JsonFields::Block(const std::string& indent) const {
  std::vector<std::string> items;
  for (const auto& [name, json] : fields_) items.push_back(indent + "  " + name + json);
  return Joined("{\n", items, ",\n", "\n" + indent + "}");
}

std::string JsonTuple(std::initializer_list<std::int64_t> numbers) {
  std::vector<std::string> items;
  for (std::int64_t n : numbers) items.push_back(std::to_string(n));
  return JsonList(items);
}

std::string JsonList(const std::vector<std::string>& items) { return Joined("[", items, ", ", "]"); }

std::string JsonListBlock(const std::vector<std::string>& items, const std::string& indent) {
  // Without this an empty list would come out as brackets with a blank line between them.
  if (items.empty()) return "[]";
  std::vector<std::string> lines;
  for (const std::string& item : items) lines.push_back(indent + "  " + item);
  return Joined("[\n", lines, ",\n", "\n" + indent + "]");
}
