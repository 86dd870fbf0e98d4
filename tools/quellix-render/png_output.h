// The last frame as an 8-bit indexed PNG: the pixels are the surface's system
// palette indices and the colour table is the whole system palette.
#pragma once

#include <cstdio>
#include <string>

#include "tools/quellix-render/picture.h"

bool WriteIndexedPng(std::FILE* file, const Picture& picture, std::string& error);
