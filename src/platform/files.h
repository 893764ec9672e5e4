// File names and byte files on Linux.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/byte_source.h"

namespace zyk::platform {

// The name in full path form: the current directory put in front of a
// relative name, "." and ".." components resolved lexically.
std::string FullPath(std::string_view name);

// A path split into its directory (with the trailing "/", or empty), the
// file's base name, and its extension (with the dot, or empty).
struct PathParts {
  std::string dir;
  std::string base;
  std::string ext;
};
PathParts SplitPath(std::string_view path);

// The path of an existing file: `path` itself when it exists, otherwise the
// entry of its directory whose name equals the last component without regard
// to the case of ASCII letters. Nothing when neither exists.
std::optional<std::string> FindFileAnyCase(const std::string& path);

// The program's own file path ("" when it cannot be found).
std::string ProgramPath();
// The value of an environment variable ("" when unset).
std::string GetEnv(const char* name);

// The text of the system's reason for the last failure (errno).
std::string SystemReason();

// An open regular file read by position. Every failure ends the run with a
// message naming the file and what was being done.
class ByteFile final : public ByteSource {
 public:
  ByteFile() = default;
  ~ByteFile() override;
  ByteFile(ByteFile&& other) noexcept;
  ByteFile& operator=(ByteFile&& other) noexcept;
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;

  // Opens an existing file for reading (and writing when `writable`).
  // Returns nothing and leaves errno set when it cannot be opened.
  static std::optional<ByteFile> Open(const std::string& path, bool writable);

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  std::int64_t Size() const override { return size_; }
  const std::string& Name() const override { return path_; }
  int Descriptor() const override { return fd_; }

  void Close();

 private:
  void ReadInside(std::int64_t pos, void* data, std::size_t n,
                  std::string_view what) const override;

  int fd_ = -1;
  std::string path_;
  std::int64_t size_ = 0;
};

}  // namespace zyk::platform
