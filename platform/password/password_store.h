// The screen-saver password on Linux: only a salted Argon2id hash of it is
// kept, in a file of the per-user Windows directory that only the user may
// read. The clear password is never written anywhere.
#pragma once

#include <string>

#include "platform/password/secret_text.h"

namespace password {

// Empty when there is no Windows directory.
std::string PasswordFilePath();

struct PasswordCheck {
  enum class Verdict { kMatches, kWrong, kNoPassword, kCannotCheck };
  Verdict verdict = Verdict::kWrong;
  std::string why;  // kNoPassword and kCannotCheck: a sentence for the user
};

// What the typed text is to the stored password. No password file (or a
// link to none) is kNoPassword. A file that cannot be read or holds no valid
// hash cannot be checked: a damaged file must neither unlock nor count as no
// password. Nor can it be checked while another user may have written the
// file or its folder (they could have set the password, or removed it), nor
// while the system refuses the memory that the hash needs.
PasswordCheck CheckPassword(const SecretText& typed);

// For a prompt: only the stored password, never an empty entry, and nothing
// while none is set; what cannot be checked is said on stderr.
bool PasswordUnlocks(const SecretText& typed);

// For the change dialog's old password: the stored one, or the empty entry
// while none is set. What cannot be checked matches nothing, said on stderr.
bool PasswordMatches(const SecretText& typed);

// A password that can unlock is stored: one that is not empty. Else false
// with *why.
bool PasswordIsSet(std::string* why);

// Replaces the stored hash atomically, in a file that only the user may read;
// false when it cannot be written (the old password then stays).
bool StorePassword(const SecretText& password);

}  // namespace password
