// A typed password, as UTF-8: kept in one fixed buffer that is never copied
// or moved, so no stray copy stays behind in freed memory, and wiped when it
// is cleared or goes out of scope.
#pragma once

#include <cstddef>

namespace password {

class SecretText {
 public:
  static constexpr std::size_t kCapacity = 127;  // bytes

  SecretText() = default;
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  ~SecretText() { Clear(); }

  bool Append(char32_t character);  // all its bytes, or none and false when they do not fit
  void RemoveLast();                // the last character, all its bytes
  void Assign(const char* text);    // cut after the last whole character that fits
  void Clear();

  const char* c_str() const { return text_; }
  std::size_t size() const { return length_; }  // bytes
  std::size_t characters() const;
  bool empty() const { return length_ == 0; }
  bool operator==(const SecretText& other) const;

 private:
  bool AppendBytes(const char* bytes, std::size_t count);

  char text_[kCapacity + 1] = {};
  std::size_t length_ = 0;
};

// The characters a password may hold: the prompt types them, and the change
// dialog takes no other. Every printable character is one, the space too.
bool IsPasswordCharacter(char32_t character);
// Valid UTF-8 made of them alone.
bool IsPasswordText(const char* text);

}  // namespace password
