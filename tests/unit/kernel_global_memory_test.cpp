/*
 * Checks global memory blocks through their life: allocation, counted locks, freeing, and the
 * failures for bad handles and sizes. Movable blocks have to be locked to get an address, while a
 * fixed block's handle is its address.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/win32.h"

using namespace win;

TEST(GlobalMemory, MoveableZeroedBlockLocksUnlocksAndFrees) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1000);
  ASSERT_NE(memory, nullptr);
  auto* bytes = static_cast<std::uint8_t*>(GlobalLock(memory));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
  bytes[999] = 7;  // the whole size is usable

  EXPECT_EQ(GlobalLock(memory), bytes) << "a second lock finds the same memory";
  // GlobalUnlock returns whether locks remain: with two held, the first call gives TRUE and the
  // second FALSE. A call with none held gives FALSE as well.
  EXPECT_TRUE(GlobalUnlock(memory)) << "still locked once";
  EXPECT_FALSE(GlobalUnlock(memory)) << "now unlocked";
  EXPECT_FALSE(GlobalUnlock(memory)) << "not locked at all";
  EXPECT_EQ(static_cast<std::uint8_t*>(GlobalLock(memory))[999], 7);
  GlobalUnlock(memory);

  EXPECT_EQ(GlobalFree(memory), nullptr);
  EXPECT_EQ(GlobalLock(memory), nullptr) << "a freed handle is no block any more";
  // GlobalFree reports failure by returning the handle it was given, and success by null.
  EXPECT_EQ(GlobalFree(memory), memory);
}

TEST(GlobalMemory, FixedBlockIsItsOwnAddress) {
  HGLOBAL memory = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 16);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(GlobalLock(memory), memory);
  EXPECT_EQ(static_cast<std::uint8_t*>(memory)[15], 0);
  EXPECT_EQ(GlobalFree(memory), nullptr);
}

TEST(GlobalMemory, BadHandlesAndSizesFailWithoutHarm) {
  int local = 0;
  // The last handle is a readable address that no allocation returned, so being valid memory is
  // not enough.
  for (HGLOBAL bad :
       {static_cast<HGLOBAL>(nullptr), reinterpret_cast<HGLOBAL>(0x12345), static_cast<HGLOBAL>(&local)}) {
    EXPECT_EQ(GlobalLock(bad), nullptr);
    EXPECT_FALSE(GlobalUnlock(bad));
    EXPECT_EQ(GlobalFree(bad), bad);
  }
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_MAX), nullptr);

  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(GlobalLock(empty), nullptr) << "a zero-byte movable block has no memory to lock";
  EXPECT_EQ(GlobalFree(empty), nullptr);
}
