/*
 * Keeps a logical palette selected in the device context and changes its colours in place.
 * TickPalette limits the rate and calls AdvancePalette, which makes a new palette when the change
 * time has passed, then does one cross-fade or rotation step and passes the entries to
 * AnimatePalette. The record and its LOGPALETTE live in two locked global blocks that are freed
 * together. The palette handles are globals rather than fields, so only one state may be live at a
 * time.
 */
#include "palette/palette_animation.h"

#include <cstring>

#include "palette/palette_state.h"
#include "palette/tick_time.h"
#include "random/random.h"

using namespace win;

HPALETTE animatedPalette;
HPALETTE previousPalette;

namespace {

constexpr UINT kMovableZeroed = GMEM_MOVEABLE | GMEM_ZEROINIT;

PALETTEENTRY* Entries(PaletteState* state) { return state->logPalette->palPalEntry; }

// Unlocks and frees a block; a null handle is no block at all.
void FreeBlock(HGLOBAL memory) {
  if (!memory) return;
  GlobalUnlock(memory);
  GlobalFree(memory);
}

// Frees both blocks of the record; the record's handle is read before its
// own block goes.
void FreeStateBlocks(PaletteState* state) {
  const HGLOBAL stateMemory = state->stateMemory;
  FreeBlock(state->logPaletteMemory);
  FreeBlock(stateMemory);
}

void PrepareLogPalette(PaletteState* state) {
  PALETTEENTRY* entries = Entries(state);
  // AnimatePalette changes only entries that carry this flag; the fade and the rotation must
  // preserve it.
  for (int i = 0; i < kPaletteEntries; ++i) entries[i].peFlags = PC_RESERVED;
  state->logPalette->palNumEntries = kPaletteEntries;
  state->logPalette->palVersion = 0x300;
}

void SetCreationDefaults(PaletteState* state, HDC dc) {
  state->animate = 1;
  state->dc = dc;
  state->durationMs = 15000;
  state->shifted = 1;
  state->perturbWave = state->darkeningRamp = state->striped = 0;
  state->nextTickTime = 0;
  state->rotateOnly = 0;
  state->changeTime = 0;
  state->rampBase = 0.5f;
  state->rampSpread = 0.4f;
}

void RegeneratePalette(PaletteState* state) {
  // Saved first because NewPalette overwrites the same entries. They then hold the target, but the
  // first CrossFadeStep replaces them before AnimatePalette can show it.
  std::memcpy(state->fadeFrom, Entries(state), kPaletteEntries * sizeof(PALETTEENTRY));
  // Keeps the effect type but draws its flags anew; NewPalette reads them, so this comes first.
  ChooseEffect(state, kKeepEffect);
  NewPalette(state);
  std::memcpy(state->fadeTo, Entries(state), kPaletteEntries * sizeof(PALETTEENTRY));
  state->fading = 1;
  state->fadePosition = 0;
  state->fadeStep = DrawRandom() % 8 + 8;
}

BYTE Blend(BYTE from, BYTE to, std::uint32_t position) {
  // The weights add up to 255 while the shift divides by 256, so a channel can come out one lower:
  // 200 at position 0 gives 51000 >> 8 = 199.
  return static_cast<BYTE>((to * position + from * (255u - position)) >> 8);
}

void CrossFadeStep(PaletteState* state) {
  PALETTEENTRY* entries = Entries(state);
  const std::uint32_t position = state->fadePosition;
  for (int i = 0; i < kPaletteEntries; ++i) {
    const PALETTEENTRY& from = state->fadeFrom[i];
    const PALETTEENTRY& to = state->fadeTo[i];
    entries[i].peRed = Blend(from.peRed, to.peRed, position);
    entries[i].peGreen = Blend(from.peGreen, to.peGreen, position);
    entries[i].peBlue = Blend(from.peBlue, to.peBlue, position);
  }
  // With a step of 8 the positions run 0, 8 and so on to 248, which takes 32 advances; 256 then
  // ends the fade, and rotation goes on from the last blend.
  state->fadePosition += static_cast<std::uint32_t>(state->fadeStep);
  if (state->fadePosition > 255u) state->fading = 0;
}

// Green moves two entries and blue three per step, so the channels drift
// against each other along the palette.
void ShiftGreenAndBlue(PaletteState* state) {
  PALETTEENTRY* entries = Entries(state);
  for (int i = 0; i <= kPaletteEntries - 2; ++i) entries[i].peGreen = entries[i + 1].peGreen;
  for (int i = 0; i <= kPaletteEntries - 3; ++i) entries[i].peBlue = entries[i + 2].peBlue;
  // RotationStep has already moved all channels by one and made one new entry. With these extra
  // samples green's counter advances by two and blue's by three, matching the distance moved, so
  // each wave continues without a gap.
  SynthesizeGreen(state, kPaletteEntries - 1);
  SynthesizeBlue(state, kPaletteEntries - 2);
  SynthesizeBlue(state, kPaletteEntries - 1);
}

void RotationStep(PaletteState* state) {
  PALETTEENTRY* entries = Entries(state);
  const PALETTEENTRY first = entries[0];
  std::memmove(entries, entries + 1, (kPaletteEntries - 1) * sizeof(PALETTEENTRY));
  if (state->rotateOnly) {
    // The same 235 colours circulate. NewPalette asks for this after a darkening ramp, since fresh
    // wave samples would lack the ramp's scaling.
    entries[kPaletteEntries - 1] = first;
    return;
  }
  SynthesizeEntry(state, kPaletteEntries - 1);
  if (state->shifted) ShiftGreenAndBlue(state);
}

}  // namespace

PaletteState* CreatePaletteState(HDC dc) {
  const HGLOBAL stateMemory = GlobalAlloc(kMovableZeroed, sizeof(PaletteState));
  auto* state = static_cast<PaletteState*>(GlobalLock(stateMemory));
  if (!state) {
    FreeBlock(stateMemory);
    return nullptr;
  }
  state->stateMemory = stateMemory;
  state->fading = 0;
  state->logPaletteMemory = GlobalAlloc(kMovableZeroed, kLogPaletteBytes);
  state->logPalette = static_cast<LOGPALETTE*>(GlobalLock(state->logPaletteMemory));
  if (!state->logPalette) {
    FreeStateBlocks(state);
    return nullptr;
  }
  PrepareLogPalette(state);
  SetCreationDefaults(state, dc);
  animatedPalette = CreatePalette(state->logPalette);
  if (!animatedPalette) {
    FreeStateBlocks(state);
    return nullptr;
  }
  previousPalette = SelectPalette(dc, animatedPalette, FALSE);
  RealizePalette(dc);
  return state;
}

void TickPalette(PaletteState* state, std::uint32_t intervalMs) {
  if (!state) return;
  // 0 is the creation value: the first tick advances at once, whatever the count.
  if (state->nextTickTime != 0 && !TickHasPassed(GetTickCount(), state->nextTickTime)) return;
  AdvancePalette(state);
  // Counted from the end of the advance, so a late tick is not followed by a burst of catching up.
  state->nextTickTime = GetTickCount() + intervalMs;
}

void AdvancePalette(PaletteState* state) {
  if (TickHasPassed(GetTickCount(), state->changeTime)) RegeneratePalette(state);
  if (!state->animate) return;
  // Without a palette device this step still completes, but later calls stop at the test above.
  state->animate = (GetDeviceCaps(state->dc, RASTERCAPS) & RC_PALETTE) != 0;
  if (state->fading) {
    CrossFadeStep(state);
  } else {
    RotationStep(state);
  }
  AnimatePalette(animatedPalette, 0, kPaletteEntries, Entries(state));
}

int DestroyPaletteState(PaletteState* state) {
  if (!state) return 1;
  UnrealizeObject(previousPalette);
  // The palette must leave the device context before it can be deleted.
  SelectPalette(state->dc, previousPalette, FALSE);
  RealizePalette(state->dc);
  DeleteObject(animatedPalette);
  animatedPalette = nullptr;
  previousPalette = nullptr;
  FreeStateBlocks(state);
  return 1;
}
