// Console output to standard output or to a capture string.
#include "platform/console.h"

#include <unistd.h>

#include <cerrno>

namespace zyk::platform {

Console::Console() : terminal_(isatty(STDOUT_FILENO) == 1), lastFlush_(std::chrono::steady_clock::now()) {}

Console::Console(std::string* capture) : capture_(capture) {}

Console::~Console() { Flush(); }

void Console::Write(std::string_view text) {
  if (capture_ != nullptr) {
    capture_->append(text);
    return;
  }
  buffer_.append(text);
  MaybeFlush();
}

void Console::PrintLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void Console::ClearScreen() {
  if (terminal_) Write("\x1b[H\x1b[2J");
}

void Console::Tone() {
  if (terminal_) Write("\a");
}

void Console::MaybeFlush() {
  if (buffer_.size() >= 32768) {
    Flush();
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFlush_ >= std::chrono::milliseconds(50)) Flush();
}

void Console::Flush() {
  lastFlush_ = std::chrono::steady_clock::now();
  if (capture_ != nullptr || buffer_.empty()) return;
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a closed pipe: the console text is lost, the run goes on
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

}  // namespace zyk::platform
