// How the password prompt looks: a box with a title bar that shows a lock,
// and a field with one bullet per typed character. The platform's drawing
// has no text, so the prompt shows none; it uses only the static colours, so
// the saver's palette animation never changes it.
#pragma once

#include <cstddef>

#include "platform/win32.h"

namespace components {

constexpr int kPromptWidth = 320;
constexpr int kPromptHeight = 96;

// Where the bullet of the character at `index` lies in the prompt, while it
// is one of those the field has room for.
win::RECT BulletRect(std::size_t index);
constexpr std::size_t kVisibleBullets = 22;  // the field shows the last ones beyond this

void DrawPrompt(win::HWND prompt, std::size_t typedCount);

}  // namespace components
