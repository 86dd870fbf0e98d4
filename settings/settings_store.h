// The eight settings in memory and their home in the profile file.
#pragma once

#include <cstdint>

#include "platform/win32.h"

struct SaverSettings {
  std::int32_t Width;
  std::int32_t Height;
  std::int32_t Vertices;
  std::int32_t Change;
  std::int32_t Speed;
  std::int32_t Type;
};

extern SaverSettings saverSettings;
extern std::uint16_t Effect;
extern std::uint16_t Tweak;
extern std::int32_t PWProtected;
extern std::int32_t Shifted;

// Buffers filled from the string table; three of them are read afterwards.
extern char pwProtectedKey[22];
extern char profileFile[13];
extern char profileSection[40];

void LoadSettingStrings();
void ReadSettings();
void WriteSetting(const char* section, const char* key, std::int32_t value);
