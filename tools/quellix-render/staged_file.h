// An output file that appears only when it is complete: it is written to a
// temporary file beside its place and renamed there at the end, so a failed
// or interrupted run leaves any earlier file as it was, and a terminating
// signal removes the temporary file before the process ends by it. A
// symbolic link is followed: its target is the file replaced. An output that
// is no regular file (a device, a FIFO, an open descriptor such as
// /dev/stdout) is written in place instead, as a stream.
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
  bool OpenInPlace(const std::string& path, std::string& error);
  bool OpenBeside(const std::string& target, std::string& error);

  std::string path_;           // as given, for messages
  std::string target_;         // the file replaced; empty when written in place
  std::string temporaryPath_;  // empty when written in place
  std::FILE* stream_ = nullptr;
};
