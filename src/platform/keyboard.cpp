// Terminal keys in raw mode, the Ctrl-C flag and the stop check.
#include "platform/keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "base/run_end.h"
#include "platform/console.h"

namespace zyk::platform {

volatile std::sig_atomic_t g_stopRequested = 0;

namespace {

extern "C" void OnStopSignal(int) { g_stopRequested = 1; }

void SetHandler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking read returns at once
  sigaction(sig, &action, nullptr);
}

// Puts the terminal into raw mode for as long as it lives; the old mode
// comes back on every way out, and on SIGTERM or SIGHUP during the wait.
class RawTerminal {
 public:
  RawTerminal() {
    if (tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &oldTerm_);
    sigaction(SIGHUP, &action, &oldHup_);
    active_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
  }
  ~RawTerminal() {
    if (active_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    sigaction(SIGTERM, &oldTerm_, nullptr);
    sigaction(SIGHUP, &oldHup_, nullptr);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

 private:
  termios saved_{};
  struct sigaction oldTerm_ {};
  struct sigaction oldHup_ {};
  bool active_ = false;
};

}  // namespace

void InstallSignalHandlers() {
  SetHandler(SIGINT, OnStopSignal);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

Keyboard::Keyboard(bool interactive) : interactive_(interactive) {}

Keyboard::Keyboard() : Keyboard(isatty(STDIN_FILENO) == 1) {}

void Keyboard::PollTerminal() {
  if (!interactive_) return;
  // Polling costs a system call: look at most every 20 ms.
  static thread_local auto last = std::chrono::steady_clock::time_point{};
  const auto now = std::chrono::steady_clock::now();
  if (now - last < std::chrono::milliseconds(20)) return;
  last = now;
  pollfd pfd{STDIN_FILENO, POLLIN, 0};
  if (poll(&pfd, 1, 0) == 1 && (pfd.revents & POLLIN)) {
    char buf[64];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    for (ssize_t i = 0; i < n; ++i) keys_.push_back(static_cast<unsigned char>(buf[i]));
  }
}

bool Keyboard::KeyWaiting() {
  if (keys_.empty()) {
    if (windowPoll_) windowPoll_();
    PollTerminal();
  }
  return !keys_.empty();
}

int Keyboard::ReadKey() {
  if (!KeyWaiting()) return -1;
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

bool Keyboard::StopRequested() {
  bool stop = g_stopRequested != 0;
  if (!stop && KeyWaiting()) stop = ReadKey() == kCtrlC;
  if (stop) g_stopRequested = 1;
  return stop;
}

void Keyboard::CheckForStop() {
  if (!StopRequested()) return;
  if (beforeStop_) beforeStop_();
  throw Stopped();
}

int Keyboard::WaitTerminalKey() {
  RawTerminal raw;
  unsigned char c = 0;
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR && !g_stopRequested) continue;
    // Interrupted by a stop signal, or the terminal went away: treat as Ctrl-C.
    return kCtrlC;
  }
}

void Keyboard::PauseForKey(Console& console) {
  console.ErrorLine("Press any key to continue. (CTRL-C to stop)");
  console.Flush();
  keys_.clear();
  // Nothing waits for a key that no one at a terminal can press.
  if (!interactive_) return;
  if (windowWait_) {
    windowWait_();
    return;  // the window's key (or the stop flag) is now waiting
  }
  tcflush(STDIN_FILENO, TCIFLUSH);
  keys_.push_back(WaitTerminalKey());
}

int Keyboard::WaitForKeyAndDiscard() {
  int key = -1;
  if (!keys_.empty()) {
    key = keys_.front();
    keys_.pop_front();
  } else if (!interactive_) {
    return -1;  // no one at a terminal: nothing waits
  } else if (windowWait_) {
    windowWait_();
    key = ReadKey();
  } else {
    key = WaitTerminalKey();
  }
  if (key == kCtrlC) keys_.push_front(kCtrlC);
  return key;
}

}  // namespace zyk::platform
