// The child that is started again after it ends: what ended it, the pause
// that grows with each failure in a row up to its longest, the end of
// restarting after too many (or none), the descriptors it is given, and
// whether it ends with its parent.
#include "platform/emu/kernel/restarting_child.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using emu::ChildEnd;
using emu::RestartingChild;
using emu::RestartRules;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kPatienceMs = 20000;

ChildEnd WaitForEnd(RestartingChild& child) {
  pollfd ended{child.endFd(), POLLIN, 0};
  EXPECT_EQ(poll(&ended, 1, kPatienceMs), 1) << "the child did not end";
  std::optional<ChildEnd> end = child.Reap();
  EXPECT_TRUE(end.has_value());
  return end.value_or(ChildEnd{});
}

std::vector<std::string> Shell(const std::string& script) { return {"/bin/sh", "-c", script}; }

TEST(RestartingChild, TellsHowTheChildEnded) {
  struct Case {
    const char* script;
    const char* told;
  };
  for (const Case& c :
       {Case{"exit 0", "exited with code 0"}, Case{"exit 3", "exited with code 3"},
        Case{"kill -SEGV $$", "was killed by signal 11"}, Case{"kill -KILL $$", "was killed by signal 9"}}) {
    SCOPED_TRACE(c.script);
    RestartingChild child;
    ASSERT_TRUE(child.Start(Shell(c.script)));
    EXPECT_TRUE(child.running());
    EXPECT_NE(WaitForEnd(child).Describe().find(c.told), std::string::npos);
    EXPECT_FALSE(child.running());
    EXPECT_EQ(child.endFd(), -1);
  }
}

// Long pauses, so that however slow the machine, the time they leave is
// known to a wide margin. Without a limit it is started again for ever, at
// the longest pause.
TEST(RestartingChild, ThePauseDoublesWithEachFailureInARowUpToTheLongestThenItGivesUpIfToldTo) {
  for (std::optional<int> limit : {std::optional<int>(4), std::optional<int>()}) {
    SCOPED_TRACE(limit ? "given up after 4" : "never given up");
    RestartingChild child(RestartRules{{seconds(100), seconds(300), seconds(3600)}, limit});
    EXPECT_EQ(child.UntilNextStart(), milliseconds(0)) << "the first start is due at once";
    for (auto longest : {seconds(100), seconds(200), seconds(300), seconds(300), seconds(300)}) {
      ASSERT_TRUE(child.Start(Shell("exit 1")));
      EXPECT_EQ(child.UntilNextStart(), std::nullopt) << "no start is due while it runs";
      WaitForEnd(child);
      if (child.gaveUp()) break;
      std::optional<milliseconds> pause = child.UntilNextStart();
      ASSERT_TRUE(pause.has_value());
      EXPECT_LE(*pause, longest);
      EXPECT_GT(*pause, longest - seconds(50));
    }
    EXPECT_EQ(child.gaveUp(), limit.has_value());
    EXPECT_EQ(child.failuresInARow(), limit ? 4 : 5);
    if (limit) {
      EXPECT_EQ(child.UntilNextStart(), std::nullopt);
    }
  }
}

TEST(RestartingChild, ALongRunEndsTheRowOfFailures) {
  RestartingChild child(RestartRules{{seconds(100), seconds(300), milliseconds(0)}, 2});
  for (int run = 0; run < 3; ++run) {
    ASSERT_TRUE(child.Start(Shell("exit 1")));
    WaitForEnd(child);
    EXPECT_EQ(child.failuresInARow(), 1);
    EXPECT_FALSE(child.gaveUp());
  }
}

TEST(RestartingChild, AStopIsNoFailureAndKillsAChildThatIgnoresIt) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  RestartingChild child;
  ASSERT_TRUE(child.Start(Shell("trap '' TERM; echo >&3; while :; do sleep 0.05; done"), {ready[1]}));
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "its trap is set";
  close(ready[0]);
  pid_t pid = child.pid();
  child.Stop(milliseconds(200));
  EXPECT_FALSE(child.running());
  EXPECT_EQ(kill(pid, 0), -1) << "still there";
  EXPECT_EQ(child.failuresInARow(), 0);
  EXPECT_EQ(child.UntilNextStart(), milliseconds(0));
}

TEST(RestartingChild, AProgramThatCannotBeStartedSaysWhyAndCountsAsAFailure) {
  RestartingChild child;
  errno = 0;
  EXPECT_FALSE(child.Start({"/nonexistent/saver"}));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(child.running());
  EXPECT_EQ(child.failuresInARow(), 1);
}

// The child gets exactly the descriptors it is passed, at 3 and 4, even when
// they stand at each other's places; no other one of the parent's.
TEST(RestartingChild, TheChildGetsThePassedDescriptorsAndNoOther) {
  int first[2], second[2];
  ASSERT_EQ(pipe(first), 0);
  ASSERT_EQ(pipe(second), 0);
  int stray = open("/dev/null", O_RDONLY);  // not close-on-exec
  std::string script = "echo one >&3; echo two >&4; test -e /proc/self/fd/" + std::to_string(stray) +
                       " && echo leaked >&3; exit 0";
  RestartingChild child;
  ASSERT_TRUE(child.Start(Shell(script), {second[1], first[1]}));
  WaitForEnd(child);
  close(first[1]);
  close(second[1]);
  char text[64] = {};
  EXPECT_EQ(std::string(text, read(second[0], text, sizeof text)), "one\n");
  EXPECT_EQ(std::string(text, read(first[0], text, sizeof text)), "two\n");
  for (int fd : {first[0], second[0], stray}) close(fd);
}

// A parent killed outright (no destructor runs) takes its child with it, or
// leaves it running when told to: the child says so once its parent is gone
// (reaped below), and ends with the pipe unwritten if it went with it.
TEST(RestartingChild, TheChildEndsWithItsParentOrOutlivesItAsTold) {
  for (bool endsWithParent : {true, false}) {
    SCOPED_TRACE(endsWithParent ? "ends with its parent" : "outlives its parent");
    int started[2], told[2];
    ASSERT_EQ(pipe(started), 0);
    ASSERT_EQ(pipe(told), 0);
    pid_t parent = fork();
    if (parent == 0) {
      RestartingChild child(RestartRules{{}, {}, endsWithParent});
      std::string parentId = std::to_string(getpid());
      bool ran = child.Start(
          Shell("while kill -0 " + parentId + " 2>/dev/null; do sleep 0.02; done; echo outlived >&3"),
          {told[1]});
      [[maybe_unused]] ssize_t said = write(started[1], &ran, sizeof ran);
      pause();
    }
    close(started[1]);
    close(told[1]);
    bool ran = false;
    EXPECT_EQ(read(started[0], &ran, sizeof ran), ssize_t(sizeof ran));
    EXPECT_TRUE(ran);
    kill(parent, SIGKILL);
    waitpid(parent, nullptr, 0);
    pollfd said{told[0], POLLIN, 0};
    ASSERT_EQ(poll(&said, 1, kPatienceMs), 1) << "the child neither spoke nor ended";
    char text[16] = {};
    ssize_t got = read(told[0], text, sizeof text);
    EXPECT_EQ(std::string(text, std::max<ssize_t>(got, 0)), endsWithParent ? "" : "outlived\n");
    close(started[0]);
    close(told[0]);
  }
}

}  // namespace
