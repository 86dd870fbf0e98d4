// What a process holds, so that tests can show that nothing grows.
#include "platform/windows/native.h"
#include "platform/windows/testing.h"

namespace wintest {
namespace {

std::size_t PrivateBytesOf(::HANDLE process) {
  std::size_t total = 0;
  MEMORY_BASIC_INFORMATION region{};
  for (const char* at = nullptr;
       ::VirtualQueryEx(process, at, &region, sizeof region) == sizeof region && region.RegionSize != 0;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
  }
  return total;
}

}  // namespace

std::size_t Process::PrivateBytes() const { return PrivateBytesOf(handle); }

std::size_t OwnPrivateBytes() { return PrivateBytesOf(::GetCurrentProcess()); }

// Wine's GDI handles are indices into one table of 64 Ki entries, with a
// count of reuses in the high word; an index alone names the entry's object.
int PlatformGdiObjectCount() {
  int count = 0;
  for (std::uintptr_t index = 1; index < 0x10000; ++index)
    count += ::GetObjectType(reinterpret_cast<::HGDIOBJ>(index)) != 0;
  return count;
}

}  // namespace wintest
