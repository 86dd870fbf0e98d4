// Every test process gets its own Windows directory, so that a test that
// forgets to set one still writes only below a temporary folder.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>

#include "tests/support/temp_home.h"

namespace {

constexpr const char* kOwnerVariable = "QUELLIX_TEST_HOME_OWNED";

class TempHomeEnvironment : public testing::Environment {
 public:
  // A death test's child process runs this again; it keeps its parent's
  // folder, which the parent removes, instead of leaving one of its own behind.
  void SetUp() override {
    if (getenv(kOwnerVariable) != nullptr) return;
    home_ = std::make_unique<TempHome>();
    setenv(kOwnerVariable, "1", 1);
  }
  void TearDown() override {
    if (home_ != nullptr) unsetenv(kOwnerVariable);
    home_.reset();
  }

 private:
  std::unique_ptr<TempHome> home_;
};

const testing::Environment* const environment = testing::AddGlobalTestEnvironment(new TempHomeEnvironment);

}  // namespace
