#include "platform/emu/startup/saver_display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/emu/startup/back_ends.h"

namespace startup {
namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

const emu::DisplayBackEnd* Named(const char* kind) {
  for (const emu::DisplayBackEnd& backEnd : DisplayBackEnds()) {
    if (kind != nullptr && std::strcmp(backEnd.kind, kind) == 0) return &backEnd;
  }
  return nullptr;
}

}  // namespace

const emu::DisplayBackEnd* ChosenBackEnd(const DisplayOptions& options) {
  if (options.asked) return options.asked;
  if (const emu::DisplayBackEnd* named = Named(std::getenv("QUELLIX_DISPLAY"))) return named;
  const std::vector<emu::DisplayBackEnd>& backEnds = DisplayBackEnds();
  for (const emu::DisplayBackEnd& backEnd : backEnds) {
    if (IsSet(std::getenv(backEnd.variable))) return &backEnd;
  }
  return backEnds.empty() ? nullptr : &backEnds.back();
}

namespace {

bool TakeOption(std::vector<std::string>& arguments, const char* name) {
  auto option = std::find(arguments.begin(), arguments.end(), name);
  if (option == arguments.end()) return false;
  arguments.erase(option);
  return true;
}

bool Open(const DisplayOptions& options, std::string& name) {
  const emu::DisplayBackEnd* backEnd = ChosenBackEnd(options);
  const char* variable = backEnd ? std::getenv(backEnd->variable) : nullptr;
  name = variable ? variable : "";
  std::string error = "this build has no display back end";
  std::unique_ptr<emu::Display> display = backEnd ? backEnd->open(options.open, &error) : nullptr;
  if (display) {
    emu::UseDisplay(std::move(display));
    return true;
  }
  if (backEnd && !IsSet(variable)) {
    std::fputs("quellix: no display available\n", stderr);
  } else {
    std::fprintf(stderr, "quellix: no display available: %s\n", error.c_str());
  }
  return false;
}

}  // namespace

DisplayOptions TakeDisplayOptions(std::vector<std::string>& arguments) {
  DisplayOptions options;
  for (const emu::DisplayBackEnd& backEnd : DisplayBackEnds()) {
    if (backEnd.option && TakeOption(arguments, backEnd.option)) options.asked = &backEnd;
  }
  options.open.verbose = TakeOption(arguments, "--verbose");
  return options;
}

const std::string* OpenSaverDisplay(const DisplayOptions& options) {
  static bool tried = false, opened = false;
  static std::string name;
  if (!tried) opened = Open(options, name);
  tried = true;
  return opened ? &name : nullptr;
}

}  // namespace startup
