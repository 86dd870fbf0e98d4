// RegOpenKeyA, RegQueryValueExA and RegCloseKey over the per-user registry
// file. Every query reads the file afresh, so an edit shows at once; a file
// that may not be read, or that is not the user's alone, denies access.
#include "platform/emu/kernel/registry.h"

#include <cstring>
#include <map>

namespace emu {
namespace {

// Each open handle stands for a path below HKEY_CURRENT_USER, not for loaded data, so it stays
// open when its key vanishes from the file; queries on it then find no value.
std::map<win::UINT_PTR, std::string> openKeys;
// Only counts up, even past CloseAllRegistryKeys, so a closed handle's number is not soon given to
// another key.
win::UINT_PTR nextKeyHandle = 0x100;

bool KeyPath(win::HKEY key, std::string* path) {
  if (key == win::HKEY_CURRENT_USER) {
    path->clear();
    return true;
  }
  auto found = openKeys.find(reinterpret_cast<win::UINT_PTR>(key));
  if (found == openKeys.end()) return false;
  *path = found->second;
  return true;
}

// An empty parent is the root: "Control Panel" and "\Desktop" give "Control Panel\Desktop", while
// the root and "Desktop" give just "Desktop".
std::string Join(const std::string& parent, std::string_view child) {
  while (!child.empty() && child.front() == '\\') child.remove_prefix(1);
  if (parent.empty()) return std::string(child);
  return child.empty() ? parent : parent + "\\" + std::string(child);
}

}  // namespace

void CloseAllRegistryKeys() { openKeys.clear(); }

}  // namespace emu

namespace win {

LONG WINAPI RegOpenKeyA(HKEY parent, LPCSTR subKey, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  std::string path;
  if (!emu::KeyPath(parent, &path)) return ERROR_INVALID_HANDLE;
  // The parent's own handle comes back with no new entry, so closing the result closes the parent
  // too.
  if (!subKey || !*subKey) {
    *result = parent;
    return ERROR_SUCCESS;
  }
  path = emu::Join(path, subKey);
  std::optional<emu::RegistryHive> hive = emu::LoadRegistry();
  if (!hive) return ERROR_ACCESS_DENIED;
  // A key that exists only as the parent of another opens as well, though it has no record to
  // query.
  if (!emu::RegistryKeyExists(*hive, path)) {
    *result = nullptr;
    return ERROR_FILE_NOT_FOUND;
  }
  UINT_PTR handle = emu::nextKeyHandle++;
  emu::openKeys[handle] = path;
  *result = reinterpret_cast<HKEY>(handle);
  return ERROR_SUCCESS;
}

LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                             LPDWORD dataSize) {
  std::string path;
  if (!emu::KeyPath(key, &path)) return ERROR_INVALID_HANDLE;
  if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  std::optional<emu::RegistryHive> hive = emu::LoadRegistry();
  if (!hive) return ERROR_ACCESS_DENIED;
  const emu::RegistryKey* record = emu::FindRegistryKey(*hive, path);
  // A null name asks for the default value, which is stored under the empty name.
  const emu::RegistryValue* value =
      record ? emu::FindRegistryValue(*record, valueName ? valueName : "") : nullptr;
  if (!value) return ERROR_FILE_NOT_FOUND;
  if (type) *type = value->type;
  DWORD needed = DWORD(value->data.size());
  LONG status = ERROR_SUCCESS;
  // The size is reported in each case: a 4-byte buffer for a 6-byte value stays untouched, and the
  // caller gets ERROR_MORE_DATA and 6. Without a buffer the call succeeds and tells the size.
  if (data && *dataSize < needed)
    status = ERROR_MORE_DATA;
  else if (data && needed)
    std::memcpy(data, value->data.data(), needed);
  if (dataSize) *dataSize = needed;
  return status;
}

LONG WINAPI RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  return emu::openKeys.erase(reinterpret_cast<UINT_PTR>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace win
