// A world for the password components: a fresh emulated platform on a
// virtual clock and an empty Windows directory of its own.
#pragma once

#include <gtest/gtest.h>

#include "platform/password/password_store.h"
#include "platform/emu/testing.h"
#include "tests/support/temp_home.h"

class PasswordWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    emu::ResetWorld();
    emu::UseVirtualClock(100000);
  }

  static void SetPassword(const char* clear) {
    password::SecretText password;
    password.Assign(clear);
    ASSERT_TRUE(password::StorePassword(password));
  }

  static bool Matches(const char* clear) {
    password::SecretText typed;
    typed.Assign(clear);
    return password::PasswordMatches(typed);
  }

  TempHome home_;
};
