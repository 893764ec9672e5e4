// File names and positional byte files on Linux.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/run_end.h"

namespace zyk::platform {

std::string FullPath(std::string_view name) {
  // A relative name is joined to the working directory; if that cannot be read, the name stays
  // relative. lexically_normal removes "." and "dir/.." without touching the disk, so
  // "/tmp/maps/../x.wad" becomes "/tmp/x.wad".
  std::filesystem::path p{std::string(name)};
  std::error_code ec;
  if (p.is_relative()) {
    const auto cwd = std::filesystem::current_path(ec);
    if (!ec) p = cwd / p;
  }
  return p.lexically_normal().string();
}

PathParts SplitPath(std::string_view path) {
  PathParts parts;
  const std::size_t slash = path.rfind('/');
  std::string_view file = path;
  if (slash != std::string_view::npos) {
    // dir keeps its trailing slash and ext keeps its dot. For example, "a/b.c.wad" gives dir "a/",
    // base "b.c" and ext ".wad".
    parts.dir = std::string(path.substr(0, slash + 1));
    file = path.substr(slash + 1);
  }
  const std::size_t dot = file.rfind('.');
  // A name with no dot, or one starting with its only dot such as ".rc", is all base with no
  // extension.
  if (dot == std::string_view::npos || dot == 0) {
    parts.base = std::string(file);
  } else {
    parts.base = std::string(file.substr(0, dot));
    parts.ext = std::string(file.substr(dot));
  }
  return parts;
}

namespace {

// Only ASCII letters are folded; all other bytes must match exactly.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> FindFileAnyCase(const std::string& path) {
  if (path.empty()) return std::nullopt;
  struct stat st {};
  // The exact name is tried first. Only when stat fails is the directory searched for a
  // case-insensitive match.
  if (::stat(path.c_str(), &st) == 0) return path;
  const std::size_t slash = path.rfind('/');
  // A name without a slash is looked up in ".". The result then has no directory prefix, so
  // "MAP.WAD" may come back as "map.wad".
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(d)) {
    // The first matching entry wins. readdir's order is unspecified, so with several case variants
    // which one is returned depends on the directory.
    if (SameIgnoringAsciiCase(entry->d_name, name)) {
      // dir already ends in '/', so the entry name is appended directly.
      found = (slash == std::string::npos ? std::string() : dir) + entry->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

std::string ProgramPath() {
  std::error_code ec;
  // The path comes from the Linux /proc link; an empty string is returned when it cannot be read.
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// This reads errno at the moment of the call, so it must come before anything else that can change
// errno.
std::string SystemReason() { return std::strerror(errno); }

ByteFile::~ByteFile() { Close(); }

ByteFile::ByteFile(ByteFile&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), size_(other.size_) {
  // The moved-from file is left with fd -1, so its destructor closes nothing.
  other.fd_ = -1;
}

ByteFile& ByteFile::operator=(ByteFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    size_ = other.size_;
    other.fd_ = -1;
  }
  return *this;
}

std::optional<ByteFile> ByteFile::Open(const std::string& path, bool writable) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer forever;
  // anything but a regular file is refused below anyway.
  const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
  // On failure, nullopt is returned with errno left as open set it.
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // A directory reports EISDIR and other non-regular files report ENODEV, so SystemReason gives
    // a fitting message.
    const int saved = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    ::close(fd);
    // errno is set after close, because close may overwrite it.
    errno = saved;
    return std::nullopt;
  }
  ByteFile file;
  file.fd_ = fd;
  file.path_ = path;
  // The size is taken once at open, so later growth of the file is not seen.
  file.size_ = static_cast<std::int64_t>(st.st_size);
  return file;
}

void ByteFile::ReadInside(std::int64_t pos, void* data, std::size_t n,
                          std::string_view what) const {
  auto* bytes = static_cast<unsigned char*>(data);
  std::size_t done = 0;
  while (done < n) {
    // pread reads at pos plus what is already done without moving the file offset; short reads
    // continue the loop.
    const ssize_t got = ::pread(fd_, bytes + done, n - done, pos + static_cast<std::int64_t>(done));
    if (got < 0 && errno == EINTR) continue;
    // A zero return means the file ended early, for example because it shrank after it was opened;
    // the message then says "unexpected end of file".
    if (got <= 0) {
      Lines lines;
      lines << "Error: unable to read " + std::string(what) + " from " + path_ + " (" +
                   (got < 0 ? SystemReason() : std::string("unexpected end of file")) + ").";
      throw Failure(lines);
    }
    done += static_cast<std::size_t>(got);
  }
}

void ByteFile::Close() {
  // Close can be called again safely, because fd_ is set to -1 after the first close.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace zyk::platform
