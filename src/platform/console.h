// Console output with exact bytes: the run's text on standard output, errors and warnings on
// standard error.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace zyk::platform {

// Writes the program's console text to standard output and its errors and
// warnings to standard error, or collects them in strings for tests.
// Printed lines end with CR LF. Standard output is buffered and flushed at
// every line end (so a killed run leaves its log up to that moment), at
// least every 50 ms, at every Flush, before anything goes to standard error,
// and before the program waits for a key or ends.
class Console {
 public:
  // Writes to standard output and standard error.
  Console();
  // Collects both streams in *capture, in the order written (never a terminal).
  explicit Console(std::string* capture);
  // Collects standard output in *out and standard error in *err.
  Console(std::string* out, std::string* err);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Writes the bytes as given, unless the console is quiet.
  void Write(std::string_view text);
  // Writes the text followed by CR LF, unless the console is quiet.
  void PrintLine(std::string_view text);
  // Writes the text followed by CR LF even when the console is quiet: the
  // results a run ends with.
  void PrintResultLine(std::string_view text);
  // Writes the bytes as given even when the console is quiet.
  void WriteResult(std::string_view text) { Put(text); }
  // Writes the bytes to standard error (errors, warnings, prompts).
  void WriteError(std::string_view text);
  // WriteError of the text followed by CR LF.
  void ErrorLine(std::string_view text);

  // Clears the screen; does nothing unless standard output is a terminal.
  void ClearScreen();
  // The closing tone: the terminal bell on a terminal, otherwise nothing.
  void Tone();
  void Flush();
  // True when standard output is a terminal, where progress may redraw lines.
  bool IsTerminal() const { return terminal_; }
  // Makes a capturing console write as it would to a terminal (tests).
  void ActAsTerminal() { terminal_ = true; }
  // A quiet console drops what Write and PrintLine give it.
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  bool Quiet() const { return quiet_; }

 private:
  void Put(std::string_view text);
  void MaybeFlush(bool lineEnded);
  std::string* capture_ = nullptr;
  std::string* errorCapture_ = nullptr;
  std::string buffer_;
  bool terminal_ = false;
  bool quiet_ = false;
  std::chrono::steady_clock::time_point lastFlush_;
};

}  // namespace zyk::platform
