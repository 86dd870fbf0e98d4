// The renderer's command line: help, and clear refusals that write nothing.
#include "tests/integration/render/render_fixture.h"

namespace {

// One refused run: the arguments after the program name and what must come back. In the table,
// exit code 2 goes with a command line that is itself wrong, 1 with an output that cannot be
// written where it was asked for.
struct BadCommandLine {
  std::vector<std::string> args;
  int exitCode;
  std::string message;  // a part of what standard error says
};

TEST_F(RenderTest, BadOptionsAreRefusedWithAReasonAndNoFile) {
  // Strings rather than paths, so that they can stand among the option words below. No run here
  // succeeds, so neither file should ever come to exist.
  std::string png = Scratch("out.png"), gif = Scratch("out.gif");
  // Several rows sit just past a limit: 4294967296 is one more than the largest start tick, and
  // 60000.001 is just over the longest period. With a period of 15.625 ms, 0.005 seconds is only 5
  // ms, less than one period, while 4294967295 messages would take about 6.7e10 ms, far beyond
  // 2^32 ms.
  const BadCommandLine cases[] = {
      {{"--size", "0x0"}, 2, "--size wants WxH"},
      {{"--size", "640"}, 2, "--size wants WxH"},
      {{"--size", "30x480"}, 2, "--size wants WxH"},
      {{"--size", "100000x100000"}, 2, "--size wants WxH"},
      {{"--size", "-640x480"}, 2, "--size wants WxH"},
      {{"--size"}, 2, "--size needs a value"},
      {{"--png"}, 2, "--png needs a value"},
      {{"--png="}, 2, "--png needs a value"},
      {{"--frames", "3"}, 2, "unknown option --frames"},
      {{"stray"}, 2, "unexpected argument 'stray'"},
      {{"--preview=1"}, 2, "--preview takes no value"},
      {{"--timer-period", "0"}, 2, "--timer-period wants milliseconds from 1 to 60000"},
      {{"--timer-period", "0.999"}, 2, "--timer-period wants milliseconds"},
      {{"--timer-period", "15.6251"}, 2, "--timer-period wants milliseconds"},
      {{"--timer-period", "15."}, 2, "--timer-period wants milliseconds"},
      {{"--timer-period=0.5e1"}, 2, "--timer-period wants milliseconds"},
      {{"--timer-period", "60000.001"}, 2, "--timer-period wants milliseconds"},
      {{"--timer-messages", "0"}, 2, "--timer-messages wants a whole number from 1"},
      {{"--timer-messages", "12abc"}, 2, "--timer-messages wants"},
      {{"--start-tick", "4294967296"}, 2, "--start-tick wants a whole number from 0 to 4294967295"},
      {{"--seconds", "0.005"}, 2, "shorter than one timer period"},
      {{"--seconds", "1,5"}, 2, "--seconds wants a number of seconds"},
      {{"--seconds", "1", "--timer-messages", "5"}, 2, "not both"},
      {{"--timer-messages", "4294967295"}, 2, "2^32 ms"},
      {{"--size", "64x48", "--size", "64x48"}, 2, "--size is given twice"},
      {{"--fps", "0", "--gif", gif}, 2, "--fps wants a whole number from 1 to 100"},
      {{"--fps", "25"}, 2, "--fps is used only with --gif or --video"},
      {{"--png", png, "--gif", png}, 2, "two outputs name the same file"},
      {{"--gif", gif, "--video", Scratch("out.webm"), "--dump-state", Scratch("out.webm")},
       2,
       "two outputs name the same file"},
      {{"--video", Scratch("out.avi")}, 2, "--video wants a file ending in .webm or .mp4, not '"},
      {{"--video", Scratch("webm")}, 2, "--video wants a file ending in .webm or .mp4"},
      {{"--video", Scratch("no-such-folder/out.webm")},
       1,
       "cannot write " + Scratch("no-such-folder/out.webm").string()},
      {{},
       2,
       "nothing to write: give at least one of --png, --gif, --video, --dump-state\nusage: quellix-render"},
      {{"--size", "64x48", "--seconds", "1"}, 2, "nothing to write"},
      {{"--settings", Scratch("no-such-folder"), "--png", png}, 2, "--settings wants a folder that exists"},
      {{"--png", Scratch("no-such-folder/out.png")},
       1,
       "cannot write " + Scratch("no-such-folder/out.png").string()},
      {{"--gif", home_.root().string()}, 1, "it is a folder"},
      // A file that exists, in a folder that takes no new file to replace it.
      {{"--png", "/proc/version"},
       1,
       "cannot write /proc/version: no new file can be made in /proc to replace it"},
  };
  for (const BadCommandLine& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    // Names the row in a failure message, since the checks are the same for all rows. The trace
    // ends with each turn of the loop; the row without arguments shows as an empty text.
    SCOPED_TRACE(shown);
    RenderOutcome outcome = RunRenderer(c.args, home_.root());
    // A renderer ended by a signal gives 128 plus its number here, so a crash cannot pass for a
    // refusal with 1 or 2.
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    // Searching backwards from position 0 can match only at the very start, so this asks for a
    // prefix: the result is 0 or npos.
    EXPECT_EQ(outcome.err.rfind("quellix-render: ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    // All rows share this folder, so a file left by one row would fail the later ones too. The
    // runner's own renderer.out and renderer.err are already removed when RunRenderer returns.
    EXPECT_TRUE(std::filesystem::is_empty(home_.root()));
  }
}

TEST_F(RenderTest, HelpNamesEveryOption) {
  RenderOutcome outcome = RunRenderer({"--help"}, home_.root());
  EXPECT_EQ(outcome.exitCode, 0);
  // Help that was asked for goes to standard output; the usage shown after a refusal goes to
  // standard error.
  EXPECT_EQ(outcome.err, "");
  for (const char* option :
       {"--size", "--preview", "--start-tick", "--timer-period", "--timer-messages", "--seconds", "--png",
        "--gif", "--video", "--video-formats", "--fps", "--dump-state", "--settings", "--help", "--version"})
    EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
}

TEST_F(RenderTest, VersionSaysTheVersion) {
  RenderOutcome outcome = RunRenderer({"--version"}, home_.root());
  EXPECT_EQ(outcome.exitCode, 0);
  // The whole output is compared, so an extra line or a missing line end fails. The std::string
  // comes first because two character arrays cannot be joined with +.
  EXPECT_EQ(outcome.out, std::string("quellix-render ") + QUELLIX_VERSION + "\n");
  EXPECT_EQ(outcome.err, "");
}

// Outputs appear only when the whole run succeeds; a file from an earlier
// run stays as it was when a later output cannot be written.
TEST_F(RenderTest, FailedRunKeepsEarlierFilesAndLeavesNoneBehind) {
  TempHome::Write(Scratch("kept.png"), "an earlier picture");
  // The PNG could be written, but the state record cannot, as the folder "missing" does not exist.
  // The run thus fails over one output while another is in order.
  RenderOutcome outcome = RunRenderer(
      {"--timer-messages", "5", "--png", Scratch("kept.png"), "--dump-state", Scratch("missing/state.json")},
      home_.root());
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(TempHome::Read(Scratch("kept.png")), "an earlier picture");
  // Names are collected, instead of asking whether the folder is empty, because kept.png must
  // still be there; a failure then prints what else was left. The iterator also lists names that
  // begin with a dot, so a hidden temporary file would show. Its order is unspecified, which does
  // not matter with one name expected.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(home_.root()))
    left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"kept.png"});
}

}  // namespace
