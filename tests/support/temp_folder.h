// A new, empty folder of our own in the temporary folder ($TMPDIR), for the
// tests, fuzz targets and benchmarks that need files of their own.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

// Named quellix-<purpose>-<six random characters>; empty when it cannot be made.
inline std::string MakeTempFolder(const std::string& purpose) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("quellix-" + purpose + "-XXXXXX")).string();
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}
