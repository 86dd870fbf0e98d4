// The per-user registry on Linux: the values under HKEY_CURRENT_USER, kept in
// the Windows directory as a small text file in the registry's export format
// ("REGEDIT4", [key] sections, "name"=dword:/hex:/"text" values), so that a
// user can read and edit it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32.h"

namespace emu {

struct RegistryValue {
  std::string name;  // "" is the key's default value
  win::DWORD type = 0;
  std::vector<std::uint8_t> data;
};

struct RegistryKey {
  std::string path;  // below HKEY_CURRENT_USER, e.g. "Control Panel\Desktop"
  std::vector<RegistryValue> values;
};

using RegistryHive = std::vector<RegistryKey>;  // in file order

// Lines that cannot be read are skipped; keys of other roots are ignored.
RegistryHive ParseRegistry(std::string_view text);
std::string FormatRegistry(const RegistryHive& hive);

std::string RegistryFilePath();
// A missing file is an empty registry. None, said on stderr, when the file is
// there but cannot be read or another user may have written it or its folder:
// its values are then not the user's own.
std::optional<RegistryHive> LoadRegistry();

// Names compare without regard to case; paths without outer backslashes.
std::string_view NormalRegistryPath(std::string_view path);
RegistryKey& SetRegistryKey(RegistryHive& hive, std::string_view path);  // found or added
void SetRegistryValue(RegistryHive& hive, std::string_view path, RegistryValue value);
const RegistryKey* FindRegistryKey(const RegistryHive& hive, std::string_view path);
const RegistryValue* FindRegistryValue(const RegistryKey& key, std::string_view name);
bool RegistryKeyExists(const RegistryHive& hive, std::string_view path);  // also as a parent of one

// Sets one value, keeping every other; the file is replaced atomically.
// False when the file cannot be written (the old one is then untouched).
bool WriteRegistryValue(std::string_view keyPath, std::string_view valueName, win::DWORD type,
                        std::span<const std::uint8_t> data);
bool WriteRegistryDword(std::string_view keyPath, std::string_view valueName, win::DWORD value);

// Forgets every open key handle (a new process has none).
void CloseAllRegistryKeys();

}  // namespace emu
