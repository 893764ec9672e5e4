// Console output with exact bytes: printed lines end with CR LF.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace zyk::platform {

// Writes the program's console text to standard output, or collects it in a
// string for tests. Output is buffered and flushed at least every 50 ms, at
// every Flush, and before the program waits for a key or ends.
class Console {
 public:
  // Writes to standard output.
  Console();
  // Collects everything written in *capture (never a terminal).
  explicit Console(std::string* capture);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Writes the bytes as given.
  void Write(std::string_view text);
  // Writes the text followed by CR LF.
  void PrintLine(std::string_view text);
  // Clears the screen; does nothing unless standard output is a terminal.
  void ClearScreen();
  // The closing tone: the terminal bell on a terminal, otherwise nothing.
  void Tone();
  void Flush();
  bool IsTerminal() const { return terminal_; }

 private:
  void MaybeFlush();
  std::string* capture_ = nullptr;
  std::string buffer_;
  bool terminal_ = false;
  std::chrono::steady_clock::time_point lastFlush_;
};

}  // namespace zyk::platform
