// Writing the .RPT report file.
#include "reject/report_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/run_end.h"

namespace zyk::reject {

ReportFile::ReportFile(std::string path, std::int16_t reportDistance) : path_(std::move(path)) {
  // Opened without waiting: a FIFO that no one reads fails (ENXIO) instead
  // of holding the run forever; once open, writes wait as usual.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) Fail("create");
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    const int err = errno;
    ::close(fd);
    errno = err;
    Fail("create");
  }
  if (std::fprintf(file_, "# All sectors with LOS distance>%d are reported.\r\n",
                   static_cast<int>(reportDistance)) < 0) {
    Fail("write");
  }
}

ReportFile::~ReportFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void ReportFile::WritePair(std::int32_t from, std::int32_t to) {
  if (std::fprintf(file_, "%d,%d\r\n", static_cast<int>(from), static_cast<int>(to)) < 0) {
    Fail("write");
  }
}

void ReportFile::Close() {
  if (file_ == nullptr) return;
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0) Fail("write");
}

void ReportFile::Fail(const char* what) {
  const std::string reason = std::strerror(errno);
  Lines lines;
  lines << std::string("Unable to ") + what + " the report file: " + path_;
  lines << "(" + reason + ")";
  throw Failure(lines);
}

}  // namespace zyk::reject
