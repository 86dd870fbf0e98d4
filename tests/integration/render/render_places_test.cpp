// Where the renderer's files go: a symbolic link is followed and its target
// replaced whole; a device, a FIFO or standard output is written in place.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <thread>

#include "tests/integration/render/render_fixture.h"

namespace {

namespace fs = std::filesystem;

// Sends short runs to places that are not plain files and checks both the bytes that arrive and
// that the place is still what it was. The expected bytes come from the same options written to a
// plain file first, which works because equal options give equal output. Links, a FIFO, standard
// output and devices are each tried in turn, including a device that refuses the data.
const std::vector<std::string> kRun = {"--size", "64x48", "--seconds", "1"};

class RenderPlacesTest : public RenderTest {
 protected:
  // The bytes of a run into a plain file, to compare with.
  std::string Expected(const std::string& option) {
    std::vector<std::string> args = kRun;
    args.insert(args.end(), {option, Scratch("expected").string()});
    Render(args);
    std::string bytes = TempHome::Read(Scratch("expected"));
    // Removed so that only the place under test holds these bytes afterwards.
    fs::remove(Scratch("expected"));
    return bytes;
  }
  // Returns the outcome instead of expecting success, because one place is meant to fail.
  RenderOutcome RenderTo(const std::string& option, const fs::path& place) {
    std::vector<std::string> args = kRun;
    args.insert(args.end(), {option, place.string()});
    return RunRenderer(args, home_.root());
  }
};

TEST_F(RenderPlacesTest, ASymbolicLinksTargetIsReplacedAndTheLinkStays) {
  const std::string png = Expected("--png");
  fs::create_directories(Scratch("pictures"));
  // A relative target is resolved from the link's own folder, not from the working directory.
  fs::create_symlink("pictures/last.png", Scratch("link.png"));  // nothing there yet
  fs::create_symlink("link.png", Scratch("link-to-link.png"));
  ASSERT_EQ(RenderTo("--png", Scratch("link.png")).exitCode, 0);
  EXPECT_EQ(TempHome::Read(Scratch("pictures/last.png")), png);

  // Other bytes are put in first; otherwise the picture from the run before would satisfy the
  // check even if nothing were written.
  TempHome::Write(Scratch("pictures/last.png"), "an earlier picture");
  ASSERT_EQ(RenderTo("--png", Scratch("link-to-link.png")).exitCode, 0);
  EXPECT_EQ(TempHome::Read(Scratch("pictures/last.png")), png);
  EXPECT_TRUE(fs::is_symlink(Scratch("link.png")));
  EXPECT_TRUE(fs::is_symlink(Scratch("link-to-link.png")));
  std::vector<std::string> inPictures;
  for (const auto& entry : fs::directory_iterator(Scratch("pictures")))
    inPictures.push_back(entry.path().filename());
  EXPECT_EQ(inPictures, std::vector<std::string>{"last.png"}) << "no temporary file left";
}

TEST_F(RenderPlacesTest, AFifoIsWrittenInPlace) {
  const std::string state = Expected("--dump-state");
  ASSERT_EQ(mkfifo(Scratch("fifo").c_str(), 0600), 0);
  std::string read;
  // Opening a FIFO blocks until its other end is opened too, so the reader needs a thread of its
  // own beside the renderer.
  std::thread reader([&] { read = TempHome::Read(Scratch("fifo")); });
  RenderOutcome outcome = RenderTo("--dump-state", Scratch("fifo"));
  // The string belongs to the reader until it has ended, so the comparison comes after the join.
  reader.join();
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(read, state);
  EXPECT_TRUE(fs::is_fifo(Scratch("fifo")));
}

TEST_F(RenderPlacesTest, StandardOutputIsWrittenInPlace) {
  const std::string png = Expected("--png");
  RenderOutcome outcome = RenderTo("--png", "/dev/stdout");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  // Equality, not a search: any message mixed into standard output would break the picture.
  EXPECT_EQ(outcome.out, png);
}

// Devices of the test's own where it may make them, so that no fault can
// replace the system's.
fs::path Device(const fs::path& place, const char* system, unsigned minor) {
  // Without root the system's own device is used.
  if (geteuid() != 0) return system;  // nobody else may replace it
  // Major number 1 is Linux's memory devices, with null as minor 3 and full as minor 7. An empty
  // path reports that the node could not be made, and the test is then skipped.
  return mknod(place.c_str(), S_IFCHR | 0600, makedev(1, minor)) == 0 ? place : fs::path();
}

TEST_F(RenderPlacesTest, ADeviceIsWrittenInPlace) {
  fs::path null = Device(Scratch("null"), "/dev/null", 3), full = Device(Scratch("full"), "/dev/full", 7);
  if (null.empty() || full.empty()) GTEST_SKIP() << "this root may not make devices";
  RenderOutcome written = RenderTo("--gif", null);
  EXPECT_EQ(written.exitCode, 0) << written.err;
  EXPECT_TRUE(fs::is_character_file(null));

  // The full device opens normally and fails each write for lack of space, so the error arises
  // while writing, not on opening.
  RenderOutcome failed = RenderTo("--dump-state", full);
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.err.find("cannot write " + full.string() + ": No space left on device"), std::string::npos)
      << failed.err;
  EXPECT_TRUE(fs::is_character_file(full));
}

}  // namespace
