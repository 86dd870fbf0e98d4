// Just enough JSON for the renderer's fixed record: objects of named numbers,
// nested objects and arrays of number tuples, in a stable layout.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class JsonFields {
 public:
  JsonFields& Number(const char* name, std::int64_t value);
  JsonFields& Value(const char* name, std::string json);  // already JSON

  std::string Inline() const;                          // {"a": 1, "b": 2}
  std::string Block(const std::string& indent) const;  // a field a line

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

std::string JsonTuple(std::initializer_list<std::int64_t> numbers);  // [1, 2, 3]
std::string JsonList(const std::vector<std::string>& items);         // [a, b] on one line
std::string JsonListBlock(const std::vector<std::string>& items,
                          const std::string& indent);  // an item a line
