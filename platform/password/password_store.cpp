/*
 * Keeps the screen-saver password as one line of text holding its libsodium hash, and compares
 * typed text with it. CheckPassword turns the state of the folder, the file and the hash into a
 * verdict, with a reason when no comparison was possible. PasswordMatches, PasswordUnlocks and
 * PasswordIsSet each read that verdict by their own rule, while StorePassword writes the line that
 * later checks read. Both checking and storing start libsodium before they use a hash.
 */
#include "platform/password/password_store.h"

#include <sodium.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/emu/kernel/atomic_file.h"
#include "platform/emu/kernel/private_files.h"
#include "platform/emu/kernel/windows_directory.h"

namespace password {
namespace {

constexpr const char* kFileName = "screensaver-password";

// sodium_init gives 1 when the library is already started, so repeated calls pass; only -1 is a
// failure.
bool SodiumReady() { return sodium_init() >= 0; }

constexpr mode_t kPrivateFile = 0600;

// The folder is the user's alone, also when it was made before with wider
// permissions; the file is replaced by a private one.
bool MakePrivateFolder() {
  if (!emu::MakeWindowsDirectory()) return false;
  std::string folder = emu::WindowsDirectory();
  struct stat info {};
  // Only a folder with group or other bits is changed, and the owner's bits stay as they were:
  // 0755 becomes 0700.
  return stat(folder.c_str(), &info) == 0 &&
         (!(info.st_mode & 077) || chmod(folder.c_str(), info.st_mode & 0700) == 0);
}

using Verdict = PasswordCheck::Verdict;

// The hash names the memory it needs (m=, in KiB), and libsodium answers a
// refused allocation as it answers a wrong password; so a no is believed
// only when that memory can be had.
bool MemoryForHash(const std::string& hash) {
  std::size_t at = hash.find("$m=");
  if (at == std::string::npos) return true;
  // For "$m=65536,t=2" the number ends at the comma: 65536 KiB, tried below as 67108864 bytes.
  unsigned long long kib = std::strtoull(hash.c_str() + at + 3, nullptr, 10);
  // The bound keeps the multiplication by 1024 from overflowing 64 bits; a larger figure counts as
  // memory that cannot be had.
  void* room = kib > (1ull << 32) ? nullptr : std::malloc(kib * 1024);
  std::free(room);
  return room != nullptr;
}

PasswordCheck Refused(const std::string& why) { return {Verdict::kCannotCheck, why}; }

constexpr const char* kNoMemory =
    "checking the password needs more memory than the system gives (a limit such as ulimit -v)";

bool IsHash(const char (&stored)[crypto_pwhash_STRBYTES]) {
  // The answer is -1 only for text that is no valid hash; 1 means a hash made with other limits,
  // which can still be verified.
  return crypto_pwhash_str_needs_rehash(stored, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                        crypto_pwhash_MEMLIMIT_INTERACTIVE) >= 0;
}

PasswordCheck VerifyAgainst(const std::string& path, const std::string& fileText, const SecretText& typed) {
  std::string hash = fileText.substr(0, fileText.find('\n'));
  char stored[crypto_pwhash_STRBYTES] = {};
  // The buffer starts zeroed and a hash that would fill it is left out, so the string stays
  // terminated.
  if (hash.size() < sizeof stored) std::memcpy(stored, hash.data(), hash.size());
  if (hash.size() >= sizeof stored || !IsHash(stored))
    return Refused(path + " is damaged: it holds no password hash (a new password replaces it: quellix /a)");
  if (crypto_pwhash_str_verify(stored, typed.c_str(), typed.size()) == 0) return {Verdict::kMatches, ""};
  if (!MemoryForHash(hash)) return Refused(kNoMemory);
  return {Verdict::kWrong, ""};
}

}  // namespace

std::string PasswordFilePath() {
  std::string folder = emu::WindowsDirectory();
  return folder.empty() ? folder : folder + "/" + kFileName;
}

PasswordCheck CheckPassword(const SecretText& typed) {
  std::string path = PasswordFilePath();
  if (path.empty())
    return {Verdict::kNoPassword, "no password is set: there is no home folder to keep one in"};
  if (!SodiumReady()) return Refused("the password library cannot start");
  emu::PrivateFile read = emu::ReadPrivateFile(path);
  // This comes before the test for a missing file: otherwise someone who can write to the folder
  // could delete the file, and PasswordMatches would then accept an empty entry.
  if (!read.distrust.empty())
    return Refused("no password is accepted while " + read.distrust + " (make it yours alone: chmod go-w)");
  if (read.file.status == emu::ReadStatus::Missing)
    return {Verdict::kNoPassword, "no password is set (" + path + " is missing), so none is accepted"};
  if (read.file.status != emu::ReadStatus::Ok) return Refused(path + " cannot be read");
  return VerifyAgainst(path, read.file.text, typed);
}

bool PasswordMatches(const SecretText& typed) {
  PasswordCheck check = CheckPassword(typed);
  if (check.verdict == Verdict::kCannotCheck) std::fprintf(stderr, "quellix: %s\n", check.why.c_str());
  return check.verdict == Verdict::kMatches || (check.verdict == Verdict::kNoPassword && typed.empty());
}

bool PasswordUnlocks(const SecretText& typed) {
  PasswordCheck check = CheckPassword(typed);
  // A missing password has a reason too, so it is reported here, whereas PasswordMatches stays
  // silent about it.
  if (!check.why.empty())
    std::fprintf(stderr, "quellix: the password cannot be checked: %s\n", check.why.c_str());
  return check.verdict == Verdict::kMatches;
}

// An empty password would let a bare Enter unlock: it counts as none.
bool PasswordIsSet(std::string* why) {
  SecretText empty;
  PasswordCheck check = CheckPassword(empty);
  // The empty entry being wrong proves that a usable hash of some other text is stored.
  if (check.verdict == Verdict::kWrong) return true;
  *why = check.verdict == Verdict::kMatches ? "the password is empty, which counts as none" : check.why;
  return false;
}

bool StorePassword(const SecretText& password) {
  std::string path = PasswordFilePath();
  char hash[crypto_pwhash_STRBYTES] = {};
  // The hash is made before the folder or file is touched, so a failure here leaves the old
  // password in place.
  if (path.empty() || !SodiumReady() ||
      crypto_pwhash_str(hash, password.c_str(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0 ||
      !MakePrivateFolder())
    return false;
  std::string line = std::string(hash) + "\n";
  // The previous text is ignored, which lets a new password replace a damaged file.
  return emu::ReplaceTextFile(
      path, [&](const std::optional<std::string>&) { return line; }, kPrivateFile);
}

}  // namespace password
