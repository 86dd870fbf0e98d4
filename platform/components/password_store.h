// The screen-saver password on Linux: only a salted Argon2id hash of it is
// kept, in a file of the per-user Windows directory that only the user may
// read. The clear password is never written anywhere.
#pragma once

#include <string>

#include "platform/components/secret_text.h"

namespace components {

// Empty when there is no Windows directory.
std::string PasswordFilePath();

// While no password has been set, only the empty entry matches. A file that
// cannot be read or holds no valid hash matches nothing: a damaged file must
// not unlock the saver. Nor does anything match while another user may have
// written the file or its folder (said on stderr): they could have set the
// password, or removed it.
bool PasswordMatches(const SecretText& typed);

// Whether a password file is there, whatever it holds.
bool PasswordIsSet();

// Replaces the stored hash atomically, in a file that only the user may read;
// false when it cannot be written (the old password then stays).
bool StorePassword(const SecretText& password);

}  // namespace components
