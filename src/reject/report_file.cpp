// Writing the .RPT report file.
#include "reject/report_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/run_end.h"

namespace zyk::reject {

ReportFile::ReportFile(std::string path, StopFlag& stop) : path_(std::move(path)), stop_(stop) {
  // Opened without waiting: a FIFO that no one reads fails (ENXIO) instead
  // of holding the run forever; once open, writes wait as usual.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) Fail("create");
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file_ = ::fdopen(fd, "wb");
  // When fdopen fails, the descriptor has no owner and is closed here; errno is saved around close
  // so that Fail reports fdopen's reason.
  if (file_ == nullptr) {
    const int err = errno;
    ::close(fd);
    errno = err;
    Fail("create");
  }
}

void ReportFile::WriteHeader(std::int16_t reportLength) {
  WriteText("# All sectors with LOS distance>" + std::to_string(reportLength) +
            " are reported.\r\n");
}

void ReportFile::WriteLevelName(const std::string& level) { WriteText("# " + level + "\r\n"); }

void ReportFile::WriteText(const std::string& text) {
  // After the first failure, text is dropped; the failure is only recorded and the stop flag
  // raised, and the exception waits for Close.
  if (!Failed() && std::fputs(text.c_str(), file_) < 0) NoteFailure("write");
}

ReportFile::~ReportFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void ReportFile::WritePairs(std::int32_t from, std::span<const std::int32_t> far) {
  if (Failed()) return;
  for (const std::int32_t to : far) {
    if (std::fprintf(file_, "%d,%d\r\n", static_cast<int>(from), static_cast<int>(to)) < 0) {
      NoteFailure("write");
      return;
    }
  }
}

void ReportFile::Close() {
  // An earlier write failure is thrown here with its saved reason; the destructor then closes the
  // file.
  if (Failed()) Throw(failure_, reason_);
  if (file_ == nullptr) return;
  // file_ is cleared before fclose, so the destructor never closes it a second time, even when
  // Fail throws.
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0) Fail("write");
}

void ReportFile::NoteFailure(const char* what) {
  failure_ = what;
  // The reason is read from errno at once, before another call can change it.
  reason_ = std::strerror(errno);
  stop_.Request();
}

void ReportFile::Fail(const char* what) const { Throw(what, std::strerror(errno)); }

// The message has two lines: what failed with the path, then the system's reason in parentheses.
void ReportFile::Throw(const std::string& what, const std::string& reason) const {
  Lines lines;
  lines << "Unable to " + what + " the report file: " + path_;
  lines << "(" + reason + ")";
  throw Failure(lines);
}

}  // namespace zyk::reject
