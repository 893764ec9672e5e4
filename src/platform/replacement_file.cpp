// Crash-safe replacement of a file: write beside it, flush, rename.
#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "base/run_end.h"
#include "platform/files.h"

namespace zyk::platform {

namespace {

// The trailing slash stays: "/data/map.dat" gives "/data/"; a bare name gives "." (the current
// directory).
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// The file that a write to `path` changes: the file a symbolic link points
// to (through any number of links), so that the link stays a link; `path`
// itself when it is no link or its target does not exist.
std::string FileBehindLinks(const std::string& path) {
  struct stat st {};
  // lstat looks at the name itself; realpath follows every link to an absolute name and fails when
  // the final target is missing, so a dangling link gets replaced as a plain file.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

std::string UniqueName(const std::string& dir, const std::string& target) {
  static std::mt19937_64 random{std::random_device{}()};
  const std::size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
  std::string d = dir;
  if (!d.empty() && d.back() != '/') d += '/';
  return d + "." + base + ".zyk-" + suffix;
}

}  // namespace

ReplacementFile::ReplacementFile(std::string target)
    : target_(std::move(target)),
      replaced_(FileBehindLinks(target_)),
      dir_(DirectoryOf(replaced_)) {
#ifdef O_TMPFILE
  // O_TMPFILE makes an unnamed file in dir_ that vanishes if the process ends before Commit links
  // it; where that is refused, fd_ stays negative and named files are tried instead.
  fd_ = ::open(dir_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  anonymous_ = fd_ >= 0;
#endif
  if (fd_ < 0) {
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      tempName_ = UniqueName(dir_, replaced_);
      // O_EXCL fails with EEXIST when the random name is taken, which leads to another attempt;
      // any other error ends the loop, since a new name would not help.
      fd_ = ::open(tempName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
      // Clearing the name before Fail keeps the destructor from unlinking a file that another
      // process owns under the last name tried.
      tempName_.clear();
      Fail("create a new file beside");
    }
  }
}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!tempName_.empty()) ::unlink(tempName_.c_str());
}

void ReplacementFile::Fail(const std::string& what) {
  const std::string reason = SystemReason();
  Lines lines;
  lines << "Error: unable to " + what + " " + target_ + " (" + reason + ").";
  lines << "The file was not changed.";
  throw Failure(lines);
}

void ReplacementFile::WriteAt(std::int64_t pos, const void* data, std::size_t n) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t put =
        ::pwrite(fd_, bytes + done, n - done, pos + static_cast<std::int64_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = ENOSPC;
      Fail("write the new version of");
    }
    done += static_cast<std::size_t>(put);
  }
}

std::size_t ReplacementFile::CopyFrom(int source, std::int64_t from, std::int64_t at,
                                      std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    off64_t in = from + static_cast<std::int64_t>(done);
    off64_t out = at + static_cast<std::int64_t>(done);
    const ssize_t put = ::copy_file_range(source, &in, fd_, &out, n - done, 0);
    if (put < 0 && errno == EINTR) continue;
    // These four errors mean the destination cannot take the data; any other error hands the rest
    // to the caller, so with n = 1000, 600 bytes copied and then EXDEV, 600 is returned and the
    // caller writes the last 400.
    if (put < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG || errno == EIO)) {
      Fail("write the new version of");
    }
    // Other errors (EXDEV, EINVAL, ENOSYS, EOPNOTSUPP, ...) say the kernel
    // cannot copy here; 0 says the source ended.
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  return done;
}

void ReplacementFile::ReadAt(std::int64_t pos, void* data, std::size_t n) {
  auto* bytes = static_cast<unsigned char*>(data);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd_, bytes + done, n - done, pos + static_cast<std::int64_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("read back the new version of");
    if (got == 0) {
      // Beyond the end: the bytes are zero, as in a file extended by a write.
      for (std::size_t i = done; i < n; ++i) bytes[i] = 0;
      return;
    }
    done += static_cast<std::size_t>(got);
  }
}

void ReplacementFile::Resize(std::int64_t size) {
  if (::ftruncate(fd_, size) != 0) Fail("write the new version of");
}

void ReplacementFile::Commit() {
  struct stat st {};
  if (::stat(replaced_.c_str(), &st) == 0) {
    // The new file takes the old file's permission bits, or for a new target 0666 less the umask,
    // as open would give, instead of 0600; reading the umask means setting it, so it is restored
    // at once.
    if (::fchmod(fd_, st.st_mode & 07777) != 0) Fail("set the permissions of");
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }
  // The data reaches the disk before the rename makes it visible, so a crash leaves either the old
  // file or the whole new one.
  if (::fsync(fd_) != 0) Fail("write the new version of");
  if (anonymous_) {
    // Give the anonymous file a name in the target's directory, then rename.
    const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
      tempName_ = UniqueName(dir_, replaced_);
      // Linking the /proc entry of the descriptor gives the unnamed file a name in the target's
      // directory; a taken name is retried with another.
      if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, tempName_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        break;
      }
      const int err = errno;
      tempName_.clear();
      if (err != EEXIST) {
        errno = err;
        Fail("write the new version of");
      }
    }
  }
  if (::rename(tempName_.c_str(), replaced_.c_str()) != 0) Fail("replace");
  // After the rename the temporary name is the target itself, so the destructor must not unlink
  // it.
  tempName_.clear();
  // Syncing the directory makes the rename durable; a failure is ignored because the file is
  // already in place.
  const int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  ::close(fd_);
  fd_ = -1;
}

// access uses the real user's rights: the rename needs a writable directory behind any links, and
// an existing target must be writable too, while a missing one passes.
void CheckReplaceable(const std::string& target) {
  const std::string dir = DirectoryOf(FileBehindLinks(target));
  if (::access(dir.c_str(), W_OK) != 0) {
    const std::string reason = SystemReason();
    Lines lines;
    lines << "Error: unable to write " + target + ": its directory cannot be written (" + reason +
                 ").";
    throw Failure(lines);
  }
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
    const std::string reason = SystemReason();
    Lines lines;
    lines << "Error: unable to write " + target + " (" + reason + ").";
    throw Failure(lines);
  }
}

}  // namespace zyk::platform
