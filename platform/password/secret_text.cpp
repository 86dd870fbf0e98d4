/*
 * Edits a password in a fixed, zero-terminated UTF-8 buffer in whole characters. Append and Assign
 * both add through AppendBytes, which holds the capacity limit, and the bytes that are given up
 * are overwritten with zeros.
 */
#include "platform/password/secret_text.h"

#include <glib.h>
#include <sodium.h>

namespace password {
namespace {

// Bytes of the form 10xxxxxx continue a character: in C3 A9, only A9 does.
bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

bool SecretText::AppendBytes(const char* bytes, std::size_t count) {
  // length_ never exceeds kCapacity, so the subtraction cannot wrap; at 126 bytes a two-byte
  // character is refused whole.
  if (count > kCapacity - length_) return false;
  for (std::size_t i = 0; i < count; ++i) text_[length_++] = bytes[i];
  text_[length_] = '\0';
  return true;
}

bool SecretText::Append(char32_t character) {
  char bytes[6];
  int count = g_unichar_to_utf8(static_cast<gunichar>(character), bytes);
  bool appended = AppendBytes(bytes, static_cast<std::size_t>(count));
  // The local copy of the character is wiped also when it did not fit.
  sodium_memzero(bytes, sizeof bytes);
  return appended;
}

void SecretText::RemoveLast() {
  while (length_ > 0) {
    char removed = text_[--length_];
    text_[length_] = '\0';
    if (!IsContinuation(removed)) return;
  }
}

// The buffer is wiped first, so text must not point into it; null just leaves it empty. With 126
// ASCII letters and then C3 A9, the scan stops at 127 on A9 and steps back to 126.
void SecretText::Assign(const char* text) {
  Clear();
  if (!text) return;
  std::size_t length = 0;
  while (text[length] && length < kCapacity) ++length;
  // A character that would be cut in two is left out whole.
  if (text[length] && IsContinuation(text[length])) {
    while (length > 0 && IsContinuation(text[length])) --length;
  }
  AppendBytes(text, length);
}

void SecretText::Clear() {
  sodium_memzero(text_, sizeof text_);
  length_ = 0;
}

std::size_t SecretText::characters() const {
  std::size_t count = 0;
  for (std::size_t i = 0; i < length_; ++i) count += !IsContinuation(text_[i]);
  return count;
}

// Equal length first, then every byte: the time does not tell where they differ.
bool SecretText::operator==(const SecretText& other) const {
  return length_ == other.length_ && sodium_memcmp(text_, other.text_, length_) == 0;
}

bool IsPasswordCharacter(char32_t character) { return g_unichar_isprint(static_cast<gunichar>(character)); }

bool IsPasswordText(const char* text) {
  // Validation must come first, because the GLib calls in the loop assume well-formed UTF-8.
  if (!g_utf8_validate(text, -1, nullptr)) return false;
  for (const char* c = text; *c; c = g_utf8_next_char(c)) {
    if (!IsPasswordCharacter(g_utf8_get_char(c))) return false;
  }
  return true;
}

}  // namespace password
