// A test's own X screen: an Xvfb, the saver's connection to it and its
// visual, and a second connection that plays the other clients.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/emu/x11/connection.h"
#include "platform/emu/x11/visual.h"
#include "tests/support/xvfb.h"

namespace x11test {

struct ScreenOptions {
  int width = 320;
  int height = 240;
  int depth = 24;
  std::vector<std::string> serverArguments;
};

// Another client's override-redirect window, mapped above everything at x, y.
::Window MapCoveringWindow(Display* display, int x, int y, int width, int height);

class ScreenTest : public ::testing::Test {
 protected:
  void StartScreen(const ScreenOptions& options);
  void TearDown() override;

  std::unique_ptr<Xvfb> server;
  std::unique_ptr<emu::x11::Connection> connection;
  emu::x11::VisualChoice visual;
  Display* other = nullptr;  // another client of the same server
};

}  // namespace x11test
