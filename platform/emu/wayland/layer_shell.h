// The layer shell's code, whose requests name an argument "namespace": a
// word C++ keeps for itself.
#pragma once

#define namespace layer_namespace
#include "wayland-protocols/wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
