// Drawing: palettes, device capabilities, pens, brushes, stock objects and
// the two drawing calls the saver makes.
#pragma once

#include "platform/win32/base.h"

namespace win {

constexpr BYTE PC_RESERVED = 0x01;
// The 0x01 in the top byte marks the value as a palette index instead of a colour: index 5 gives
// 0x01000005.
constexpr COLORREF PALETTEINDEX(WORD index) { return 0x01000000u | index; }
// Red is in the lowest byte, so RGB(255, 128, 0) is 0x000080FF.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return DWORD(r) | (DWORD(g) << 8) | (DWORD(b) << 16); }
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;

HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette);
// Selecting only attaches the palette to the DC; its colours get system entries when
// RealizePalette is called.
HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT WINAPI RealizePalette(HDC dc);
BOOL WINAPI AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
BOOL WINAPI UnrealizeObject(HGDIOBJ object);
UINT WINAPI GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);

constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int RASTERCAPS = 38;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_PALETTE = 0x0100;
int WINAPI GetDeviceCaps(HDC dc, int index);

constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;
HPEN WINAPI CreatePen(int style, int width, COLORREF color);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);

constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int DEFAULT_PALETTE = 15;
HGDIOBJ WINAPI GetStockObject(int which);
// Returns the object that was selected before. Keep it and select it back before deleting the new
// one, because DeleteObject refuses an object that is still selected.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
BOOL WINAPI DeleteObject(HGDIOBJ object);

constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
constexpr DWORD PATCOPY = 0x00F00021;
// The implementation in platform/gdi accepts only the three operations above and returns FALSE for
// others.
BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// The last point is joined to the first, so the first need not be repeated.
BOOL WINAPI Polygon(HDC dc, const POINT* points, int count);

}  // namespace win
