// The saver's state as JSON: the tick count, the random generator, the
// settings as read, the scene and its palette with the 235 entries of the
// logical palette, each value as its field holds it.
#pragma once

#include <string>

std::string SaverStateJson();
