// Every test process gets its own Windows directory, so that a test that
// forgets to set one still writes only below a temporary folder.
#include <gtest/gtest.h>

#include <memory>

#include "tests/unit/temp_home.h"

namespace {

class TempHomeEnvironment : public testing::Environment {
 public:
  void SetUp() override { home_ = std::make_unique<TempHome>(); }
  void TearDown() override { home_.reset(); }

 private:
  std::unique_ptr<TempHome> home_;
};

const testing::Environment* const environment = testing::AddGlobalTestEnvironment(new TempHomeEnvironment);

}  // namespace
