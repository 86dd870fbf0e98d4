// The program's resources on Linux: the string table, the dialog templates and
// the icons of res/quellix.rc, as tables that the build generates from that
// script. The program is the only module with resources, so every module
// handle (null included) names it.
#pragma once

#include <span>

#include "platform/win32.h"

namespace emu {

struct StringResource {
  win::UINT id;
  const char* text;
};

// One control of a dialog template, in template order (the tab order).
struct DialogControl {
  const char* className;  // "BUTTON", "EDIT", "STATIC" or "SCROLLBAR"; the style tells the kind
  int id;                 // -1 for a control without a number
  const char* text;       // "" where the template gives none
  int x, y, cx, cy;       // dialog units
  win::DWORD style;       // every style bit, WS_CHILD and WS_VISIBLE included
};

struct DialogTemplate {
  win::WORD id;
  const char* caption;
  const char* fontName;
  int pointSize;
  int x, y, cx, cy;  // dialog units
  win::DWORD style;
  std::span<const DialogControl> controls;
};

struct IconGroup {
  win::WORD id;
  std::span<const unsigned char> file;  // the bytes of the .ico file: all its sizes
};

// Each returns null when the module has no such resource. Names are numbers
// (MAKEINTRESOURCEA): the program's resources have no text names.
const char* FindString(win::HINSTANCE module, win::UINT id);
const DialogTemplate* FindDialog(win::HINSTANCE module, win::LPCSTR name);
const IconGroup* FindIconGroup(win::HINSTANCE module, win::LPCSTR name);

// Written by the build from the resource script (res/generator/).
namespace resource_tables {
extern const std::span<const StringResource> strings;
extern const std::span<const DialogTemplate> dialogs;
extern const std::span<const IconGroup> icons;
}  // namespace resource_tables

}  // namespace emu
