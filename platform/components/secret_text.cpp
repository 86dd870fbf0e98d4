#include "platform/components/secret_text.h"

#include <sodium.h>

namespace components {

bool SecretText::Append(char c) {
  if (length_ >= kCapacity) return false;
  text_[length_++] = c;
  text_[length_] = '\0';
  return true;
}

void SecretText::RemoveLast() {
  if (length_ > 0) text_[--length_] = '\0';
}

void SecretText::Assign(const char* text) {
  Clear();
  for (; text && *text && Append(*text); ++text) {
  }
}

void SecretText::Clear() {
  sodium_memzero(text_, sizeof text_);
  length_ = 0;
}

// Equal length first, then every byte: the time does not tell where they differ.
bool SecretText::operator==(const SecretText& other) const {
  return length_ == other.length_ && sodium_memcmp(text_, other.text_, length_) == 0;
}

}  // namespace components
