/*
 * Works out the per-user folder afresh on each call, with nothing cached, so a change to the
 * environment variables moves the folder from the next call on.
 */
#include "platform/emu/windows_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace emu {
namespace {

// An unset or empty variable counts as missing; the XDG rules also ignore a
// relative XDG_CONFIG_HOME.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string HomeDirectory() {
  std::string home = Variable("HOME");
  if (!home.empty()) return home;
  // Without HOME the password database names the home; failing that too, the path becomes relative
  // to the working directory.
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string(".");
}

}  // namespace

std::string WindowsDirectory() {
  std::string own = Variable("QUELLIX_HOME");
  if (!own.empty()) return own;
  std::string config = Variable("XDG_CONFIG_HOME");
  if (!config.empty() && config.front() == '/') return config + "/quellix";
  return HomeDirectory() + "/.config/quellix";
}

bool EnsureWindowsDirectory() {
  std::error_code error;
  std::filesystem::create_directories(WindowsDirectory(), error);
  // create_directories also returns false for a folder that already exists, so the error code
  // decides.
  return !error;
}

}  // namespace emu
