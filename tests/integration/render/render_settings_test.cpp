// The renderer reads the saver's settings where the saver would, and writes
// nothing there.
#include <map>

#include "tests/integration/render/render_fixture.h"

namespace {

using Snapshot = std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>>;

// Maps each path below the folder to its contents and last write time, so a file rewritten with
// the same bytes still shows. Folders get empty contents but keep their time. The folder must
// exist, or the iterator throws.
Snapshot Take(const std::filesystem::path& folder) {
  Snapshot files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    files[entry.path().string()] = {entry.is_regular_file() ? TempHome::Read(entry.path()) : "",
                                    entry.last_write_time()};
  return files;
}

TEST_F(RenderTest, SettingsComeFromTheProfileAndItsFolderIsLeftAlone) {
  TempHome::Write(
      home_.home() / "control.ini",
      "[Screen Saver.Quellix]\nVertices=7\nSpeed=9\nType=1\nEffect=65535\nTweak=65534\nShifted=1\n");
  TempHome::Write(home_.home() / "notes" / "other.txt", "not the saver's");
  // Taken after both writes and before the run, so that any difference later comes from the
  // renderer.
  Snapshot before = Take(home_.home());
  nlohmann::ordered_json state = State({"--size", "64x48", "--seconds", "1", "--png",
                                        Scratch("a.png").string(), "--gif", Scratch("a.gif").string()});
  // Change and PWProtected are not in the profile, so 18 and 0 are defaults. Effect and Tweak come
  // out as signed 16-bit numbers: 65535 - 65536 = -1 and 65534 - 65536 = -2.
  EXPECT_EQ(state["settings"], nlohmann::ordered_json::parse(R"({"Vertices": 7, "Change": 18, "Speed": 9,
      "Type": 1, "Effect": -1, "Tweak": -2, "PWProtected": 0, "Shifted": 1})"));
  EXPECT_EQ(state["scene"]["vertexCount"], 7);
  EXPECT_EQ(state["scene"]["vertexSpeed"], 9);
  EXPECT_EQ(state["scene"]["mirrored"], 0);
  EXPECT_EQ(Take(home_.home()), before);
}

// With --settings, the user's own settings play no part.
TEST_F(RenderTest, SettingsFolderGivenIsTheOnlyOneRead) {
  TempHome::Write(home_.home() / "control.ini", "[Screen Saver.Quellix]\nVertices=5\nSpeed=2\n");
  // Speed is left out here but set to 2 in the home profile, so a fallback key by key would show
  // as 2.
  TempHome::Write(Scratch("given/control.ini"), "[Screen Saver.Quellix]\nVertices=7\n");
  std::vector<std::string> run = {"--size", "64x48",      "--seconds",
                                  "1",      "--settings", Scratch("given").string()};
  nlohmann::ordered_json state = State(run);
  EXPECT_EQ(state["settings"]["Vertices"], 7);
  EXPECT_EQ(state["settings"]["Speed"], 4) << "the default, not the user's";
  // Only the home profile changes between the two runs, so the whole state must stay equal.
  TempHome::Write(home_.home() / "control.ini", "[Screen Saver.Quellix]\nVertices=9\n");
  EXPECT_EQ(State(run), state);
}

TEST_F(RenderTest, MissingSettingsFolderIsNotMade) {
  // Without this precondition the last check would prove nothing.
  ASSERT_FALSE(std::filesystem::exists(home_.home()));
  nlohmann::ordered_json state = State({"--size", "64x48", "--seconds", "1", "--preview"});
  EXPECT_EQ(state["settings"]["Vertices"], 3);
  EXPECT_FALSE(std::filesystem::exists(home_.home()));
}

}  // namespace
