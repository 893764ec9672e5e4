// How a run ends early: the console text to show and the process exit status.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace zyk {

// Exit status of the process. Errors must not look like success to scripts.
enum class ExitStatus : int {
  kSuccess = 0,    // a finished run, or the usage text
  kFailure = 1,    // every error stop
  kUnsafe = 2,     // a check (-CHECK) found pairs the existing table wrongly rejects
  kStopped = 130,  // stopped by Ctrl-C (128 + SIGINT, as shells report it)
};

// Thrown wherever a run must end; caught once, in main, which writes `text`
// to the console exactly as given (line ends included) and exits with
// `status`. Nothing between the throw and main writes to any WAD file.
class RunEnd : public std::exception {
 public:
  RunEnd(ExitStatus status, std::string text) : status_(status), text_(std::move(text)) {}
  ExitStatus status() const { return status_; }
  const std::string& text() const { return text_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  ExitStatus status_;
  std::string text_;
};

// Builds the text of an error stop from lines; each line ends with CR LF.
class Lines {
 public:
  Lines& operator<<(const std::string& line) {
    text_ += line;
    text_ += "\r\n";
    return *this;
  }
  // Appends bytes without a line end.
  Lines& Raw(const std::string& bytes) {
    text_ += bytes;
    return *this;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// An error stop with the given console text (status 1).
inline RunEnd Failure(const Lines& lines) { return RunEnd(ExitStatus::kFailure, lines.text()); }

// The end of a run stopped by Ctrl-C (status 130).
inline RunEnd Stopped() { return RunEnd(ExitStatus::kStopped, "\n\rProgram stopped.\r\n"); }

}  // namespace zyk

namespace zyk {

// The contact line of the closing output and of internal-error reports.
inline constexpr const char* kContactLine =
    "the zyk developers: open an issue with the project (see README.md).";

// The report of internal error `number`: a state the program should never
// reach (status 1).
inline RunEnd InternalError(int number) {
  Lines lines;
  lines.Raw("\n\r\n\rPlease report internal error number ");
  lines << std::to_string(number);
  lines << std::string("Please report this error to ") + kContactLine;
  lines << "If you also send me your wad I might be able to fix the problem.";
  return RunEnd(ExitStatus::kFailure, lines.text());
}

}  // namespace zyk
