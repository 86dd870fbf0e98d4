// Lets tests stop a file replacement between writing the new text and
// renaming it into place, as a crash would.
#pragma once

namespace emu {

// Called after the temporary file is written and flushed, before the rename;
// null (the default) calls nothing.
void SetBeforeRenameHook(void (*hook)());

}  // namespace emu
