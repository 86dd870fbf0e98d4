/*
 * Reads a file and judges by owner and write permissions whether another user could have changed
 * it or its folder. The folder is judged first, and its reason is the one reported.
 */
#include "platform/emu/kernel/private_files.h"

#include <sys/stat.h>
#include <unistd.h>

namespace emu {
namespace {

std::string Distrust(const std::string& what, uid_t owner, mode_t mode) {
  if (owner != geteuid()) return what + " belongs to another user";
  if (mode & (S_IWGRP | S_IWOTH)) return what + " may be written by other users";
  return "";
}

}  // namespace

std::string FolderDistrust(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return "";  // nothing there to have been written
  return Distrust("the folder " + folder, info.st_uid, info.st_mode);
}

PrivateFile ReadPrivateFile(const std::string& path) {
  PrivateFile read{ReadTextFile(path), {}};
  std::size_t slash = path.rfind('/');
  read.distrust = FolderDistrust(slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash));
  // Owner and mode come from the opened file itself, so they count only after a successful read.
  // Mode 0644 passes, 0664 does not.
  if (read.distrust.empty() && read.file.status == ReadStatus::Ok)
    read.distrust = Distrust("the file " + path, read.file.owner, read.file.mode);
  return read;
}

}  // namespace emu
