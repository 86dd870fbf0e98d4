// A typed password: kept in one fixed buffer that is never copied or moved,
// so no stray copy stays behind in freed memory, and wiped when it is cleared
// or goes out of scope.
#pragma once

#include <cstddef>

namespace components {

class SecretText {
 public:
  static constexpr std::size_t kCapacity = 127;  // characters

  SecretText() = default;
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  ~SecretText() { Clear(); }

  bool Append(char c);  // false when full
  void RemoveLast();
  void Assign(const char* text);  // cut at the capacity
  void Clear();

  const char* c_str() const { return text_; }
  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  bool operator==(const SecretText& other) const;

 private:
  char text_[kCapacity + 1] = {};
  std::size_t length_ = 0;
};

}  // namespace components
