// The components that LoadLibraryA finds by name on Linux: a table of named
// function sets built into the program or added by tests. Nothing is looked
// up on disk, so no outside file can bring code into the saver.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

namespace emu {

struct ComponentFunction {
  std::string name;  // as GetProcAddress is asked for it: case-sensitive
  win::FARPROC address;
};

// Function addresses change type through void (*)(), the one cast between
// function types that the compiler accepts without a warning.
template <typename Function>
ComponentFunction Export(std::string name, Function* address) {
  return ComponentFunction{std::move(name),
                           reinterpret_cast<win::FARPROC>(reinterpret_cast<void (*)()>(address))};
}

template <typename Function>
Function* AsFunction(win::FARPROC address) {
  return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(address));
}

// Adds a component, or replaces the functions of one with that name (names
// compare without regard to case; "MPR" is "MPR.DLL"). Components added with
// builtIn false are dropped by ResetWorld; built-in ones stay.
void AddComponent(const std::string& name, std::vector<ComponentFunction> functions, bool builtIn = false);

// How many loads of the component are not yet freed (0 when unknown).
int ComponentLoadCount(const std::string& name);

// The program's own module, as GetModuleHandleA(nullptr) gives it.
win::HMODULE ProgramModule();

// Frees every load and drops the components that tests added.
void ResetComponents();

}  // namespace emu
