/*
 * Looks up strings, dialogs and icon groups by number in the resource tables, walking the rows in
 * order; the first match wins and a miss gives null. The module handle is ignored. Results point
 * to the tables' own data, so callers must not free them.
 */
#include "platform/emu/user/resources.h"

#include <algorithm>
#include <cstring>

namespace emu {
namespace {

// A number passed as a name is a pointer value below 0x10000.
bool IsNumberName(win::LPCSTR name) { return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF; }

template <class Row>
const Row* FindRow(std::span<const Row> rows, win::LPCSTR name) {
  // Rows are matched by number alone, so a text name finds nothing; cutting its address to a WORD
  // could match a row by chance.
  if (!IsNumberName(name)) return nullptr;
  auto id = static_cast<win::WORD>(reinterpret_cast<std::uintptr_t>(name));
  auto found = std::find_if(rows.begin(), rows.end(), [id](const Row& row) { return row.id == id; });
  return found == rows.end() ? nullptr : &*found;
}

}  // namespace

const char* FindString(win::HINSTANCE, win::UINT id) {
  for (const StringResource& row : resource_tables::strings) {
    if (row.id == id) return row.text;
  }
  return nullptr;
}

const DialogTemplate* FindDialog(win::HINSTANCE, win::LPCSTR name) {
  return FindRow(resource_tables::dialogs, name);
}

const IconGroup* FindIconGroup(win::HINSTANCE, win::LPCSTR name) {
  return FindRow(resource_tables::icons, name);
}

}  // namespace emu

namespace win {

int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  const char* text = emu::FindString(instance, id);
  if (text == nullptr) text = "";  // a missing string leaves an empty, terminated buffer
  // One byte is kept for the terminator: with a capacity of 5, a text of 8 characters is cut to 4,
  // and 4 is returned.
  std::size_t length = std::min(std::strlen(text), static_cast<std::size_t>(capacity - 1));
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace win
