// The process's own writable memory, read through /proc/self/mem, for tests
// that look for what must not be left behind (a typed password). Regions
// larger than a gigabyte (a sanitizer's shadow) are passed over.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Calls look with every writable region's bytes; true when look found something.
inline bool SearchOwnMemory(const std::function<bool(const std::vector<unsigned char>& bytes)>& look) {
  std::ifstream maps("/proc/self/maps");
  int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  bool found = false;
  for (std::string line; !found && std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string range, permissions;
    fields >> range >> permissions;
    if (permissions.rfind("rw", 0) != 0 || line.find("[vvar") != std::string::npos) continue;
    std::uint64_t start = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
    std::uint64_t end = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
    if (end - start > (1ull << 30)) continue;
    std::vector<unsigned char> bytes(end - start);
    ssize_t got = pread(memory, bytes.data(), bytes.size(), static_cast<off_t>(start));
    if (got > 0) {
      bytes.resize(static_cast<std::size_t>(got));
      found = look(bytes);
    }
  }
  close(memory);
  return found;
}
