// Keys from the terminal (and the map window), Ctrl-C, and the stop check.
#pragma once

#include <csignal>
#include <deque>
#include <functional>

namespace zyk::platform {

class Console;

// Set by SIGINT (and by Ctrl-C or closing the map window); the run's only
// global. Read by CheckForStop and by sweeping threads.
extern volatile std::sig_atomic_t g_stopRequested;

// Installs the signal handlers of the run: SIGINT sets g_stopRequested;
// SIGPIPE is ignored (a closed console pipe must not kill a save); SIGXFSZ is
// ignored so that a file-size limit shows up as a failed write.
void InstallSignalHandlers();

// The character code of Ctrl-C.
inline constexpr int kCtrlC = 3;

// The keyboard of the run. Keys come from the terminal (only while standard
// input is a terminal) and from the map window when one is attached.
class Keyboard {
 public:
  // `interactive`: standard input is a terminal that may be read.
  explicit Keyboard(bool interactive);
  // Uses isatty on standard input.
  Keyboard();

  // Whether keys can arrive at all (a terminal or an attached window).
  bool CanWait() const { return interactive_ || static_cast<bool>(windowWait_); }
  bool interactive() const { return interactive_; }

  // True when a key is waiting.
  bool KeyWaiting();
  // Reads one waiting key; -1 when none is waiting.
  int ReadKey();
  // Queues a key (from the map window).
  void PushKey(int key) { keys_.push_back(key); }

  // True when Ctrl-C was pressed (a waiting key 3, or the stop flag, which
  // it then sets); any other waiting key is read and ignored.
  bool StopRequested();
  // Ends the run when StopRequested(): throws RunEnd with "\n\rProgram
  // stopped." and status 130. `beforeStop` runs first (it closes the map
  // display).
  void CheckForStop();
  void SetBeforeStop(std::function<void()> beforeStop) { beforeStop_ = std::move(beforeStop); }

  // Prints "Press any key to continue. (CTRL-C to stop)" on standard
  // error, drops the keys already waiting and waits for one key (from the
  // terminal or the map window), which stays waiting. When standard input is
  // not a terminal it goes on at once: a run in a script never waits.
  void PauseForKey(Console& console);

  // Waits for one key and drops it (trace mode); Ctrl-C is kept waiting so
  // that the next stop check ends the run. Returns the key, or -1 at once
  // when standard input is not a terminal and no key is waiting.
  int WaitForKeyAndDiscard();

  // The map window's hooks: `poll` moves window events into the key queue;
  // `wait` blocks until the window has produced a key or was closed.
  void AttachWindow(std::function<void()> poll, std::function<void()> wait) {
    windowPoll_ = std::move(poll);
    windowWait_ = std::move(wait);
  }
  void DetachWindow() {
    windowPoll_ = nullptr;
    windowWait_ = nullptr;
  }

 private:
  void PollTerminal();
  int WaitTerminalKey();

  bool interactive_;
  std::deque<int> keys_;
  std::function<void()> beforeStop_;
  std::function<void()> windowPoll_;
  std::function<void()> windowWait_;
};

}  // namespace zyk::platform
