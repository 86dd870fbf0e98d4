// The saver window's own message handling beneath the host: the corner test at
// creation, a fresh scene on every background erasure, five steps per timer
// message, and the teardown at destruction.
#pragma once

#include <cstdint>

#include "platform/win32.h"

extern win::HWND sceneWindow;    // the window whose background was last erased
extern std::uint16_t timerMark;  // low 16 bits of SetTimer's result; 0: no scene started

win::LRESULT SceneWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
void AcquireDrawingArea(win::HWND window);
int IsCursorInCorner();
void TearDownScene();
