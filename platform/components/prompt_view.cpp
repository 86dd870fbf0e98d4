/*
 * Paints the whole prompt from solid rectangles, back to front, on each call. The only input is
 * the number of typed characters, so the text itself never gets here. Bullets and caret share one
 * position formula, which keeps the caret in step with the last bullet.
 */
#include "platform/components/prompt_view.h"

#include <algorithm>

using namespace win;

namespace components {
namespace {

constexpr COLORREF kFrame = RGB(255, 255, 255);
constexpr COLORREF kBody = RGB(192, 192, 192);
constexpr COLORREF kTitle = RGB(0, 0, 128);
constexpr COLORREF kFieldEdge = RGB(128, 128, 128);
constexpr COLORREF kField = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);

constexpr RECT kTitleBar{2, 2, kPromptWidth - 2, 26};
constexpr RECT kFieldEdgeRect{16, 42, kPromptWidth - 16, 74};
constexpr int kBulletSize = 8;
constexpr int kBulletStep = 12;

void Fill(HDC dc, const RECT& r, COLORREF color) {
  // PatBlt paints with the selected brush and takes a width and height, so right and bottom are
  // exclusive. The old brush goes back first because a brush still selected must not be deleted.
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ previous = SelectObject(dc, brush);
  PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
  SelectObject(dc, previous);
  DeleteObject(brush);
}

// A padlock in the title bar: a shackle of three bars over the body.
void DrawLock(HDC dc) {
  constexpr int x = 10, y = 6;
  Fill(dc, {x + 2, y, x + 10, y + 2}, kFrame);
  Fill(dc, {x + 2, y, x + 4, y + 7}, kFrame);
  Fill(dc, {x + 8, y, x + 10, y + 7}, kFrame);
  Fill(dc, {x, y + 7, x + 12, y + 16}, kFrame);
  Fill(dc, {x + 5, y + 10, x + 7, y + 13}, kTitle);
}

}  // namespace

RECT BulletRect(std::size_t index) {
  // Bullet 0 is {24, 54, 32, 62}, and each further one lies 12 pixels to the right.
  int left = kFieldEdgeRect.left + 8 + int(index) * kBulletStep;
  int top = (kFieldEdgeRect.top + kFieldEdgeRect.bottom - kBulletSize) / 2;
  return {left, top, left + kBulletSize, top + kBulletSize};
}

void DrawPrompt(HWND prompt, std::size_t typedCount) {
  HDC dc = GetDC(prompt);
  if (!dc) return;
  // The body is filled 2 pixels inside the frame colour, which leaves the rest showing as a
  // border; the field's 1-pixel edge is made the same way.
  Fill(dc, {0, 0, kPromptWidth, kPromptHeight}, kFrame);
  Fill(dc, {2, 2, kPromptWidth - 2, kPromptHeight - 2}, kBody);
  Fill(dc, kTitleBar, kTitle);
  DrawLock(dc);
  Fill(dc, kFieldEdgeRect, kFieldEdge);
  const RECT& e = kFieldEdgeRect;
  Fill(dc, {e.left + 1, e.top + 1, e.right - 1, e.bottom - 1}, kField);
  // With 30 characters typed, 22 bullets are drawn and the caret stays at x = 288, still inside
  // the field.
  std::size_t shown = std::min(typedCount, kVisibleBullets);
  for (std::size_t i = 0; i < shown; ++i) Fill(dc, BulletRect(i), kInk);
  // The caret stands where the next character goes.
  RECT next = BulletRect(shown);
  Fill(dc, {next.left, next.top - 4, next.left + 2, next.bottom + 4}, kInk);
  ReleaseDC(prompt, dc);
}

}  // namespace components
