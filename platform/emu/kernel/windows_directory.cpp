/*
 * Works out the per-user folder from the environment, creates it on request and reports it through
 * the platform's own call. Nothing is cached, so a changed environment changes the next answer. An
 * empty string stands for no folder throughout, and the two users of it turn it into their own
 * failure: false, or a length of 0.
 */
#include "platform/emu/kernel/windows_directory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/win32.h"

namespace emu {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string HomeDirectory() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string WindowsDirectory() {
  std::string own = Environment("QUELLIX_HOME");
  if (!own.empty()) return WithoutTrailingSlashes(own);
  // A relative XDG_CONFIG_HOME is to be ignored.
  std::string config = Environment("XDG_CONFIG_HOME");
  if (!config.empty() && config.front() == '/') return WithoutTrailingSlashes(config) + "/quellix";
  std::string home = HomeDirectory();
  if (home.empty()) return "";
  return WithoutTrailingSlashes(home) + "/.config/quellix";
}

bool MakeWindowsDirectory() {
  std::string folder = WindowsDirectory();
  if (folder.empty()) return false;
  // Makes one prefix per slash, beginning past a leading one: /a/b gives /a, then /a/b once find
  // returns npos and substr takes the whole path. A folder that exists already is no failure.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  // mkdir reports EEXIST for a plain file too, so only this check tells that the path is a
  // directory. stat follows links, so a link to a directory passes.
  if (stat(folder.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) errno = ENOTDIR;
  return S_ISDIR(info.st_mode);
}

}  // namespace emu

namespace win {

// The length without the terminator; when the buffer is too small, the size
// it needs (terminator included) and nothing is written.
UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT capacity) {
  std::string folder = emu::WindowsDirectory();
  if (folder.empty()) return 0;
  // The terminator needs a place as well: a folder of 10 characters fits a capacity of 11, while a
  // capacity of 10 gets the answer 11.
  if (buffer == nullptr || folder.size() >= capacity) return static_cast<UINT>(folder.size() + 1);
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  return static_cast<UINT>(folder.size());
}

}  // namespace win
