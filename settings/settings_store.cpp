/*
 * Holds the settings in global variables and moves them between memory and the profile file. The
 * file name, the section and one of the keys are themselves texts of the string table, so
 * LoadSettingStrings must run before ReadSettings or WriteSetting. Width and Height are not stored
 * here; they come from the window when a scene starts.
 */
#include "settings/settings_store.h"

#include "host/instance.h"

using namespace win;

SaverSettings saverSettings;
std::uint16_t Effect;
std::uint16_t Tweak;
std::int32_t PWProtected;
std::int32_t Shifted;

char pwProtectedKey[22];
char profileFile[13];
char profileSection[40];

namespace {

// The other texts of the string table are loaded with these and never read.
char screenSaverName[22];
char passwordName[16];
char passwordMismatchMessage[255];
char changePasswordTitle[30];
char wrongOldPasswordMessage[255];
char helpMemoryMessage[255];
char helpFile[13];

struct StringBuffer {
  UINT id;
  char* buffer;
  int capacity;
};

// The capacity is deduced from the array itself, so the limit given to LoadStringA cannot drift
// from the buffer's real size.
template <int capacity>
constexpr StringBuffer Row(UINT id, char (&buffer)[capacity]) {
  return {id, buffer, capacity};
}

const StringBuffer stringBuffers[] = {
    Row(1000, pwProtectedKey),          Row(1001, profileFile),
    Row(1002, screenSaverName),         Row(1003, passwordName),
    Row(1004, passwordMismatchMessage), Row(1005, changePasswordTitle),
    Row(1006, wrongOldPasswordMessage), Row(1007, profileSection),
    Row(1008, helpMemoryMessage),       Row(1009, helpFile),
};

// The default is returned when the key is absent. A negative entry arrives as its unsigned
// equivalent, which the casts in ReadSettings turn back.
UINT ReadKey(LPCSTR key, INT defaultValue) {
  return GetPrivateProfileIntA(profileSection, key, defaultValue, profileFile);
}

}  // namespace

void LoadSettingStrings() {
  for (const StringBuffer& row : stringBuffers) LoadStringA(instanceHandle, row.id, row.buffer, row.capacity);
}

void ReadSettings() {
  saverSettings.Vertices = static_cast<std::int32_t>(ReadKey("Vertices", 3));
  saverSettings.Change = static_cast<std::int32_t>(ReadKey("Change", 18));
  saverSettings.Speed = static_cast<std::int32_t>(ReadKey("Speed", 4));
  saverSettings.Type = static_cast<std::int32_t>(ReadKey("Type", 2));
  // Effect and Tweak keep only the low 16 bits, so 65540 would be read as 4.
  Effect = static_cast<std::uint16_t>(ReadKey("Effect", 4));
  Tweak = static_cast<std::uint16_t>(ReadKey("Tweak", 3));
  PWProtected = static_cast<std::int32_t>(ReadKey(pwProtectedKey, 0));
  Shifted = static_cast<std::int32_t>(ReadKey("Shifted", 0));
}

void WriteSetting(const char* section, const char* key, std::int32_t value) {
  char text[40];
  // Ten digits at most. A negative value would be written as its unsigned equivalent, -1 as
  // 4294967295.
  wsprintfA(text, "%u", static_cast<UINT>(value));
  WritePrivateProfileStringA(section, key, text, profileFile);
}
