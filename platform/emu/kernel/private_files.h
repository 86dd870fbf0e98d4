// The files that decide whether the screen locks and what unlocks it (the
// registry file with the password switch, the password's hash) count only
// when no other user can have written them: the per-user folder and the file
// belong to this user, and nobody else may write to either.
#pragma once

#include <string>

#include "platform/emu/kernel/atomic_file.h"

namespace emu {

struct PrivateFile {
  TextFile file;
  std::string distrust;  // why another user may have written it, for a message; empty when none can
};

// path names a file in a folder: both are checked, the file only when it is there.
PrivateFile ReadPrivateFile(const std::string& path);

// The same check for a folder alone; empty when it is private to the user.
std::string FolderDistrust(const std::string& folder);

}  // namespace emu
