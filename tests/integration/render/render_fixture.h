// A test of the renderer program: its own Windows directory and a scratch
// folder for the files it writes.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/integration/render/render_runner.h"

class RenderTest : public testing::Test {
 protected:
  std::filesystem::path Scratch(const std::string& name) const { return home_.root() / name; }

  // Runs the renderer and expects it to succeed.
  void Render(std::vector<std::string> args) {
    RenderOutcome outcome = RunRenderer(args, home_.root());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  }

  // The state record after a run with these options.
  nlohmann::ordered_json State(std::vector<std::string> args) {
    args.insert(args.end(), {"--dump-state", Scratch("state.json").string()});
    Render(args);
    return nlohmann::ordered_json::parse(TempHome::Read(Scratch("state.json")));
  }

  static std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
  }

  TempHome home_;
};
