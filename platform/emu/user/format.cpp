// wsprintfA: the platform's small formatter. It knows %c %d %i %u %x %X %s and
// %%, with the flags "-", "0" and "#", a width, a precision and the sizes "l"
// (32 bits, as everywhere on the platform) and "h" (16 bits). Its output is
// at most 1024 characters with the terminator.
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/win32.h"

namespace emu {
namespace {

constexpr std::size_t kMaxOutput = 1024;

struct Field {
  bool left = false;
  bool zeros = false;
  bool prefix = false;
  std::size_t width = 0;
  std::size_t precision = 0;
  bool hasPrecision = false;
  bool half = false;  // "h"
};

// Digits of a width or precision, capped so that no field outgrows the output.
std::size_t ReadCount(const char*& at) {
  std::size_t count = 0;
  for (; *at >= '0' && *at <= '9'; ++at) count = std::min<std::size_t>(count * 10 + (*at - '0'), kMaxOutput);
  return count;
}

Field ReadField(const char*& at) {
  Field field;
  for (;; ++at) {
    if (*at == '-')
      field.left = true;
    else if (*at == '0')
      field.zeros = true;
    else if (*at == '#')
      field.prefix = true;
    else
      break;
  }
  field.width = ReadCount(at);
  if (*at == '.') {
    ++at;
    field.hasPrecision = true;
    field.precision = ReadCount(at);
  }
  if (*at == 'l')
    ++at;
  else if (*at == 'h')
    field.half = (++at, true);
  return field;
}

std::string Digits(std::uint32_t value, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), digits[value % base]);
    value /= base;
  } while (value != 0);
  return text;
}

// Places a converted field in its width: sign or prefix, zeros, digits.
void Pad(std::string& out, const Field& field, const std::string& lead, std::string body, bool numeric) {
  if (numeric && field.hasPrecision && body.size() < field.precision)
    body.insert(0, field.precision - body.size(), '0');
  std::size_t length = lead.size() + body.size();
  std::size_t fill = field.width > length ? field.width - length : 0;
  if (field.left) {
    out += lead + body + std::string(fill, ' ');
  } else if (field.zeros && numeric) {
    out += lead + std::string(fill, '0') + body;
  } else {
    out += std::string(fill, ' ') + lead + body;
  }
}

void Convert(std::string& out, char conversion, const Field& field, va_list& args) {
  switch (conversion) {
    case 'd':
    case 'i': {
      std::int32_t value = va_arg(args, std::int32_t);
      if (field.half) value = static_cast<std::int16_t>(value);
      std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : value;
      Pad(out, field, value < 0 ? "-" : "", Digits(magnitude, 10, false), true);
      break;
    }
    case 'u':
    case 'x':
    case 'X': {
      std::uint32_t value = va_arg(args, std::uint32_t);
      if (field.half) value = static_cast<std::uint16_t>(value);
      bool hex = conversion != 'u';
      std::string lead = hex && field.prefix && value != 0 ? (conversion == 'x' ? "0x" : "0X") : "";
      Pad(out, field, lead, Digits(value, hex ? 16 : 10, conversion == 'X'), true);
      break;
    }
    case 'c':
      Pad(out, field, "", std::string(1, static_cast<char>(va_arg(args, int))), false);
      break;
    case 's': {
      const char* text = va_arg(args, const char*);
      if (text == nullptr) text = "(null)";
      std::size_t length = field.hasPrecision ? strnlen(text, field.precision) : std::strlen(text);
      Pad(out, field, "", std::string(text, length), false);
      break;
    }
    default:  // "%%" and anything unknown stand for themselves
      out += conversion;
  }
}

}  // namespace
}  // namespace emu

namespace win {

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  std::string out;
  for (const char* at = format; *at != '\0' && out.size() < emu::kMaxOutput;) {
    if (*at != '%') {
      out += *at++;
      continue;
    }
    ++at;
    emu::Field field = emu::ReadField(at);
    if (*at == '\0') break;
    emu::Convert(out, *at++, field, args);
  }
  va_end(args);
  std::size_t length = std::min(out.size(), emu::kMaxOutput - 1);
  std::memcpy(buffer, out.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace win
