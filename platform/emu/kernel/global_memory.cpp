// Global memory blocks. Every handle is looked up in the table of live
// blocks, so a stale or made-up handle fails instead of reaching memory.
#include <cstdint>
#include <memory>
#include <new>
#include <unordered_map>

#include "platform/win32.h"

namespace {

struct Block {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
  bool moveable = false;
  int locks = 0;
};

// Blocks above this size are refused, as on the 32-bit platform.
constexpr std::size_t kLargestBlock = 0x7FFFFFFF;

// A movable block's handle is a tag, not an address; a fixed block's handle
// is its address, as the platform makes them.
std::unordered_map<win::HGLOBAL, Block>& Blocks() {
  static std::unordered_map<win::HGLOBAL, Block> blocks;
  return blocks;
}

std::uintptr_t nextTag = 0;

win::HGLOBAL NewMoveableHandle() {
  // Odd values are never the address of a block from new[].
  do {
    nextTag += 2;
  } while (Blocks().count(reinterpret_cast<win::HGLOBAL>(nextTag | 1)) != 0);
  return reinterpret_cast<win::HGLOBAL>(nextTag | 1);
}

Block* FindBlock(win::HGLOBAL memory) {
  auto it = Blocks().find(memory);
  return it != Blocks().end() ? &it->second : nullptr;
}

}  // namespace

namespace win {

HGLOBAL WINAPI GlobalAlloc(UINT flags, std::size_t bytes) {
  if (bytes > kLargestBlock) return nullptr;
  Block block;
  block.size = bytes;
  block.moveable = (flags & GMEM_MOVEABLE) != 0;
  // A zero-byte movable block has no memory: locking it gives null.
  if (bytes > 0 || !block.moveable) {
    const std::size_t size = bytes > 0 ? bytes : 1;
    block.bytes.reset((flags & GMEM_ZEROINIT) ? new (std::nothrow) std::uint8_t[size]()
                                              : new (std::nothrow) std::uint8_t[size]);
    if (!block.bytes) return nullptr;
  }
  HGLOBAL handle = block.moveable ? NewMoveableHandle() : static_cast<HGLOBAL>(block.bytes.get());
  Blocks().emplace(handle, std::move(block));
  return handle;
}

LPVOID WINAPI GlobalLock(HGLOBAL memory) {
  Block* block = FindBlock(memory);
  if (block == nullptr || !block->bytes) return nullptr;
  if (block->moveable) ++block->locks;
  return block->bytes.get();
}

// True while the block stays locked, false once it is unlocked (or unknown).
BOOL WINAPI GlobalUnlock(HGLOBAL memory) {
  Block* block = FindBlock(memory);
  if (block == nullptr || block->locks == 0) return FALSE;
  return --block->locks > 0 ? TRUE : FALSE;
}

// Null on success; the handle itself when it names no block.
HGLOBAL WINAPI GlobalFree(HGLOBAL memory) { return Blocks().erase(memory) != 0 ? nullptr : memory; }

}  // namespace win
