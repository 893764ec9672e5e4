// The press-any-key prompt on a terminal, and Ctrl-C, through a pseudo-terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::platform {
namespace {

// Writes a WAD whose LINEDEFS size is not a multiple of 14, so the run
// stops at the prompt.
void WritePromptingWad(const std::string& path) {
  test::RawLevel lumps = test::RowOfRooms(1).Build();
  lumps.linedefs.resize(lumps.linedefs.size() + 3, 0);
  test::WadBuilder wad;
  wad.AddLevel("MAP01", lumps);
  wad.Write(path);
}

struct PtyRun {
  int status = -1;
  std::string output;
};

// Runs zyk on a pseudo-terminal and types `key` once the prompt shows.
PtyRun RunOnTerminal(const std::string& dir, char key) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    execl(ZYK_BINARY, ZYK_BINARY, "in.wad", "-nomap", static_cast<char*>(nullptr));
    _exit(127);
  }
  PtyRun run;
  bool typed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd pfd{master, POLLIN, 0};
    if (poll(&pfd, 1, 100) <= 0) continue;
    char buf[1024];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    run.output.append(buf, static_cast<std::size_t>(n));
    if (!typed && run.output.find("(CTRL-C to stop)") != std::string::npos) {
      // Give the program a moment to switch the terminal to raw mode.
      usleep(200000);
      if (write(master, &key, 1) != 1) break;
      typed = true;
    }
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST(KeyboardTest, AnyKeyContinuesAtThePrompt) {
  test::TempDir dir;
  WritePromptingWad(dir.File("in.wad"));
  const PtyRun run = RunOnTerminal(dir.path(), 'x');
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("processing finished"), std::string::npos) << run.output;
}

TEST(KeyboardTest, CtrlCAtThePromptStopsTheRun) {
  test::TempDir dir;
  WritePromptingWad(dir.File("in.wad"));
  const test::Bytes before = test::ReadFile(dir.File("in.wad"));
  const PtyRun run = RunOnTerminal(dir.path(), '\x03');
  EXPECT_EQ(run.status, 130) << run.output;
  EXPECT_NE(run.output.find("Program stopped."), std::string::npos) << run.output;
  EXPECT_EQ(test::ReadFile(dir.File("in.wad")), before);
}

}  // namespace
}  // namespace zyk::platform
