// A new version of a file, written beside it and renamed over it at once.
#pragma once

#include <cstdint>
#include <string>

namespace zyk::platform {

// Writes the complete new contents of `target` into a file in the same
// directory and, on Commit, flushes it to disk and renames it over the
// target, keeping the target's permission bits. A target that is a
// symbolic link is written through: the file it points to is replaced (in
// that file's directory) and the link stays. Until Commit the target is
// untouched; if the run ends before (an error, Ctrl-C, a kill, a full disk)
// the target stays as it was and no temporary file is left behind (the
// file has no name until Commit where the file system allows that).
// Every failure ends the run with a message naming the target.
class ReplacementFile {
 public:
  explicit ReplacementFile(std::string target);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  void WriteAt(std::int64_t pos, const void* data, std::size_t n);
  // Copies up to `n` bytes of the open file `source` from `from` to `at`
  // inside the kernel (no trip through a buffer of ours). Returns how many
  // bytes it copied: fewer than `n` (even 0) where the kernel cannot copy
  // between these files or the source ends early, and the caller copies the
  // rest itself.
  std::size_t CopyFrom(int source, std::int64_t from, std::int64_t at, std::size_t n);
  void ReadAt(std::int64_t pos, void* data, std::size_t n);
  // Makes the file `size` bytes long (new bytes are zero).
  void Resize(std::int64_t size);
  void Commit();

 private:
  [[noreturn]] void Fail(const std::string& what);
  // The name as given (in messages), and the file that is replaced: the
  // one a symbolic link points to, so that the link stays a link.
  std::string target_;
  std::string replaced_;
  std::string dir_;
  std::string tempName_;  // set while the temporary file has a name
  int fd_ = -1;
  bool anonymous_ = false;
};

// Checks, before anything is done, that `target` could be replaced: the
// directory can be written. Ends the run with a clear message otherwise.
void CheckReplaceable(const std::string& target);

}  // namespace zyk::platform
