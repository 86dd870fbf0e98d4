/*
 * Stores and checks the password through one file whose first line is a libsodium hash string.
 * Storing hashes first, then prepares the folder, then replaces the file; checking reads the file
 * back and lets libsodium verify the typed text against it. No state is kept in memory between
 * calls, so a change to the file counts from the next check on.
 */
#include "platform/components/password_store.h"

#include <sodium.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/emu/kernel/atomic_file.h"
#include "platform/emu/kernel/private_files.h"
#include "platform/emu/kernel/windows_directory.h"

namespace components {
namespace {

constexpr const char* kFileName = "screensaver-password";

// sodium_init returns 1 when it has already run, so calling this before every use is fine.
bool SodiumReady() { return sodium_init() >= 0; }

constexpr mode_t kPrivateFile = 0600;

// The folder is the user's alone, also when it was made before with wider
// permissions; the file is replaced by a private one.
bool MakePrivateFolder() {
  if (!emu::MakeWindowsDirectory()) return false;
  std::string folder = emu::WindowsDirectory();
  struct stat info {};
  // Only group and other bits lead to a chmod: 0755 & 077 is 055, so the folder becomes 0700,
  // while 0700 is left alone.
  return stat(folder.c_str(), &info) == 0 &&
         (!(info.st_mode & 077) || chmod(folder.c_str(), info.st_mode & 0700) == 0);
}

bool VerifyAgainst(const std::string& fileText, const SecretText& typed) {
  // Without a line break, find gives npos and the whole text is taken as the hash.
  std::string hash = fileText.substr(0, fileText.find('\n'));
  char stored[crypto_pwhash_STRBYTES] = {};
  // At least one zero must remain behind the hash, because libsodium reads it as a terminated
  // string.
  if (hash.empty() || hash.size() >= sizeof stored) return false;
  std::memcpy(stored, hash.data(), hash.size());
  return crypto_pwhash_str_verify(stored, typed.c_str(), typed.size()) == 0;
}

}  // namespace

std::string PasswordFilePath() {
  std::string folder = emu::WindowsDirectory();
  return folder.empty() ? folder : folder + "/" + kFileName;
}

bool PasswordMatches(const SecretText& typed) {
  std::string path = PasswordFilePath();
  if (path.empty() || !SodiumReady()) return false;
  emu::PrivateFile read = emu::ReadPrivateFile(path);
  if (!read.distrust.empty()) {
    std::fprintf(stderr, "quellix: no password is accepted while %s (make it yours alone: chmod go-w)\n",
                 read.distrust.c_str());
    return false;
  }
  // This comes after the distrust test, as a missing file makes the empty entry match.
  if (read.file.status == emu::ReadStatus::Missing) return typed.empty();
  return read.file.status == emu::ReadStatus::Ok && VerifyAgainst(read.file.text, typed);
}

bool PasswordIsSet() {
  std::string path = PasswordFilePath();
  // lstat does not follow links, so even a link that leads nowhere counts as a file.
  struct stat info {};
  return !path.empty() && lstat(path.c_str(), &info) == 0;
}

bool StorePassword(const SecretText& password) {
  std::string path = PasswordFilePath();
  char hash[crypto_pwhash_STRBYTES] = {};
  if (path.empty() || !SodiumReady() ||
      crypto_pwhash_str(hash, password.c_str(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0 ||
      !MakePrivateFolder())
    return false;
  std::string line = std::string(hash) + "\n";
  return emu::ReplaceTextFile(
      path, [&](const std::optional<std::string>&) { return line; }, kPrivateFile);
}

}  // namespace components
