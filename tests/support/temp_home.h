// A fresh, empty Windows directory for one test: QUELLIX_HOME points into a
// new temporary folder while the object lives, and the folder is removed
// afterwards, so that no test touches the user's own files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/support/temp_folder.h"

class TempHome {
 public:
  TempHome() {
    root_ = MakeTempFolder("test");
    if (root_.empty()) throw std::runtime_error("cannot make a temporary folder");
    if (const char* old = getenv("QUELLIX_HOME")) previous_ = old;
    home_ = root_ / "home";
    setenv("QUELLIX_HOME", home_.c_str(), 1);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;
  ~TempHome() {
    if (previous_)
      setenv("QUELLIX_HOME", previous_->c_str(), 1);
    else
      unsetenv("QUELLIX_HOME");
    std::filesystem::remove_all(root_);
  }

  // The Windows directory: not created until something writes there.
  const std::filesystem::path& home() const { return home_; }
  // A scratch folder beside it, which exists.
  const std::filesystem::path& root() const { return root_; }

  static void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

 private:
  std::filesystem::path root_;
  std::filesystem::path home_;
  std::optional<std::string> previous_;
};
