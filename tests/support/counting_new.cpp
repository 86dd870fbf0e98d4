// The global allocation functions, replaced for the whole program so that
// each call is counted before it goes to malloc.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/allocation_count.h"

namespace {

// Constant-initialised, so allocations made by static constructors before main are counted too;
// atomic because several threads may allocate at once.
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which OrThrow would take for a failure, so an empty request asks
  // for one byte.
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  ++allocations;
  const auto align = static_cast<std::size_t>(alignment);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc has required: 20 bytes
  // at alignment 32 become (20 + 31) / 32 * 32 = 32.
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}

// Only the throwing forms pass through here; the nothrow ones hand the null back to their caller.
void* OrThrow(void* memory) {
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

// Frees never lower the count, so the difference between two readings is the number of allocations
// in between, failed ones included.
long AllocationCount() { return allocations.load(); }

void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return OrThrow(AllocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return OrThrow(AllocateAligned(size, alignment));
}
// free takes blocks from both malloc and aligned_alloc, so the sized and aligned forms below can
// ignore their extra arguments.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
