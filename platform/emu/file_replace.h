// Whole-file reads and atomic replacement for the platform's small files.
#pragma once

#include <optional>
#include <string>

namespace emu {

// The file's contents, or nothing when it is missing, unreadable or larger
// than maxBytes (the platform's files are small; a huge one is not ours).
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes = 1 << 20);

// Writes a temporary file beside path and renames it over path, so that a
// reader sees either the old or the new contents, never a part.
bool ReplaceFileContents(const std::string& path, const std::string& contents);

}  // namespace emu
