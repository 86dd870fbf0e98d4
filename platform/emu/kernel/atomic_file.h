// Reading and replacing small text files so that no reader ever sees half a
// file: a replacement is written to a temporary file beside the old one,
// flushed to disk and renamed over it, under an advisory lock that keeps two
// processes from losing each other's change.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace emu {

// Larger files are refused as unreadable rather than loaded into memory.
constexpr std::size_t kMaxTextFileBytes = 64u << 20;

enum class ReadStatus { Ok, Missing, Failed };

struct TextFile {
  ReadStatus status = ReadStatus::Missing;
  std::string text;
  mode_t mode = 0600;  // the file's permissions, kept by a replacement
  uid_t owner = 0;     // of a file that was opened
  int error = 0;       // errno's reason when it Failed
};

// Only regular files are read; a pipe or a device never blocks the caller.
TextFile ReadTextFile(const std::string& path);

// `edit` gets the current text (none when there is no file) and returns the
// new text, or none to leave the file as it is. False, with errno saying why,
// when the file cannot be read or written; the old file is then whole. The
// new file keeps the old one's permissions, or takes `mode` when one is given.
using TextEdit = std::function<std::optional<std::string>(const std::optional<std::string>& current)>;
bool ReplaceTextFile(const std::string& path, const TextEdit& edit,
                     std::optional<mode_t> mode = std::nullopt);

}  // namespace emu
