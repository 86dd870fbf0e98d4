/*
 * Defines the shared module handle, null until HostEntry stores it.
 */
#include "host/instance.h"

win::HINSTANCE instanceHandle = nullptr;
