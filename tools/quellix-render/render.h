// One run of the renderer: the saver from its entry to the last timer
// message, and the files the options ask for. Returns the exit code.
#pragma once

#include "tools/quellix-render/render_options.h"

int Render(const RenderOptions& options);
