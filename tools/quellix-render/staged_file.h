// An output file that appears only when it is complete: it is written to a
// temporary file beside its place and renamed there at the end, so a failed
// or interrupted run leaves any earlier file as it was.
#pragma once

#include <cstdio>
#include <string>

class StagedFile {
 public:
  StagedFile() = default;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();  // a file not committed is removed

  // False, with the reason in error, when the file cannot be made there.
  bool Open(const std::string& path, std::string& error);
  bool IsOpen() const { return stream_ != nullptr; }
  std::FILE* Stream() const { return stream_; }

  // Flushes, closes and renames the file into place.
  bool Commit(std::string& error);

 private:
  std::string path_;
  std::string temporaryPath_;
  std::FILE* stream_ = nullptr;
};
