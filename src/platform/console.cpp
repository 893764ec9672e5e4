// Console output to standard output and standard error, or to capture strings.
#include "platform/console.h"

#include <unistd.h>

#include <cerrno>

namespace zyk::platform {

namespace {

// Writes all of `text` to the descriptor; a closed pipe loses the text, the
// run goes on.
void WriteAll(int fd, std::string_view text) {
  // Short writes resume at `done`. EINTR is retried; any other error, or a zero-byte write, drops
  // the rest of the text.
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

// Only this constructor tests for a real terminal; capturing consoles start as non-terminals.
Console::Console()
    : terminal_(isatty(STDOUT_FILENO) == 1), lastFlush_(std::chrono::steady_clock::now()) {}

// One string serves both streams, so output and error text stay interleaved in the order written.
Console::Console(std::string* capture) : capture_(capture), errorCapture_(capture) {}

Console::Console(std::string* out, std::string* err) : capture_(out), errorCapture_(err) {}

// Buffered output not yet flushed is written when the console is destroyed.
Console::~Console() { Flush(); }

void Console::Write(std::string_view text) {
  if (!quiet_) Put(text);
}

void Console::PrintLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

// Unlike PrintLine, this goes straight to Put, so quiet_ does not drop it.
void Console::PrintResultLine(std::string_view text) {
  Put(text);
  Put("\r\n");
}

// A capture console appends at once, with no buffer and no flush timing.
void Console::Put(std::string_view text) {
  if (capture_ != nullptr) {
    capture_->append(text);
    return;
  }
  buffer_.append(text);
  // The buffer is flushed as soon as the text holds an LF.
  MaybeFlush(text.find('\n') != std::string_view::npos);
}

void Console::WriteError(std::string_view text) {
  if (errorCapture_ != nullptr) {
    errorCapture_->append(text);
    return;
  }
  // With an output capture but no error capture, error text is dropped instead of reaching the
  // real standard error.
  if (capture_ != nullptr) return;  // a test console that collects standard output only
  // Buffered output is flushed first so that it appears before the error text on a shared screen.
  Flush();
  WriteAll(STDERR_FILENO, text);
}

void Console::ErrorLine(std::string_view text) {
  // The line and its CR LF are joined first so that they go out in one write.
  std::string line(text);
  line += "\r\n";
  WriteError(line);
}

void Console::ClearScreen() {
  if (terminal_) Write("\x1b[H\x1b[2J");
}

void Console::Tone() {
  if (terminal_) Write("\a");
}

void Console::MaybeFlush(bool lineEnded) {
  // Output is flushed at a line end or at 32768 buffered bytes. Otherwise the 50 ms check runs
  // only when a later Put arrives, since there is no timer.
  if (lineEnded || buffer_.size() >= 32768) {
    Flush();
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFlush_ >= std::chrono::milliseconds(50)) Flush();
}

void Console::Flush() {
  // The timestamp is reset even when nothing is written.
  lastFlush_ = std::chrono::steady_clock::now();
  if (capture_ != nullptr || buffer_.empty()) return;
  WriteAll(STDOUT_FILENO, buffer_);
  buffer_.clear();
}

}  // namespace zyk::platform
