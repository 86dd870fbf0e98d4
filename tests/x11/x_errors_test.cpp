// GoogleTest comes before Xlib, whose macros (None, Bool) clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include "platform/emu/x11/x_errors.h"
#include <signal.h>
#include <thread>
#include "platform/emu/x11/connection.h"
#include "tests/support/xvfb.h"
// clang-format on

namespace emu::x11 {
namespace {

// Each death test opens its own connection in the child, so the parent's stays sound.
std::unique_ptr<Connection> Connect(const x11test::Xvfb& server) {
  // Ends the run instead of returning null, because the callers use the connection at once.
  std::string error;
  auto connection = Connection::Open(server.name().c_str(), &error);
  if (!connection) EndRun(error);
  return connection;
}

// The second death test expects this id in its message in hexadecimal, so the two have to change
// together.
constexpr ::Window kNoSuchWindow = 0x3FFFFF;

TEST(XErrorsDeathTest, LosingTheServerEndsTheRunWithAMessage) {
  x11test::Xvfb server(64, 64, 24);
  ASSERT_FALSE(server.name().empty());
  EXPECT_EXIT(
      {
        auto connection = Connect(server);
        kill(server.pid(), SIGKILL);
        for (;;) {
          // This call is what notices the loss and ends the child; the loop has no other way out.
          // It is repeated because kill may return before the server is gone.
          connection->EventsWaiting();
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      },
      ::testing::ExitedWithCode(kDisplayFailureExit), "lost the connection to the X server");
}

TEST(XErrorsDeathTest, AnUnexpectedBadWindowEndsTheRunWithAMessage) {
  x11test::Xvfb server(64, 64, 24);
  ASSERT_FALSE(server.name().empty());
  // XMapWindow only queues its request, so XSync is needed to bring the error back before
  // CheckErrors looks. The exit with 0 is reached only if the error was missed, and then the exit
  // code fails the test.
  EXPECT_EXIT(
      {
        auto connection = Connect(server);
        XMapWindow(connection->display(), kNoSuchWindow);
        XSync(connection->display(), False);
        CheckErrors(connection->display());
        std::exit(0);
      },
      ::testing::ExitedWithCode(kDisplayFailureExit), "X error BadWindow.* on 0x3fffff");
}

TEST(XErrors, ATrapCatchesTheErrorsOfItsRequestsOnly) {
  x11test::Xvfb server(64, 64, 24);
  std::string error;
  auto connection = Connection::Open(server.name().c_str(), &error);
  ASSERT_TRUE(connection) << error;
  Display* display = connection->display();
  {
    ErrorTrap trap(display);
    XMapWindow(display, kNoSuchWindow);
    EXPECT_EQ(trap.Finish(), BadWindow);
  }
  {
    // A new trap starts without the BadWindow of the one before. Mapping the root is valid and
    // changes nothing, as it is already mapped.
    ErrorTrap trap(display);
    XMapWindow(display, connection->root());
    EXPECT_EQ(trap.Finish(), Success);
  }
  CheckErrors(display);  // nothing left over: the run goes on
}

TEST(XErrors, NoDisplayIsACleanFailure) {
  std::string error;
  // Here a failed open gives null and fills in the error, leaving it to the caller whether the run
  // ends.
  EXPECT_FALSE(Connection::Open(":4095", &error));
  EXPECT_NE(error.find("cannot open the X display :4095"), std::string::npos) << error;
}

}  // namespace
}  // namespace emu::x11
