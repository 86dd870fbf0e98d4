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
// not unlock the saver.
bool PasswordMatches(const SecretText& typed);

// Replaces the stored hash atomically; false when it cannot be written (the
// old password then stays).
bool StorePassword(const SecretText& password);

}  // namespace components
