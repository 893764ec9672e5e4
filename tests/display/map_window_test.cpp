// Whole runs with the map window on a private Xvfb server, and without any display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "display/canvas.h"
#include "platform/window.h"
#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::test {
namespace {

// Full path of `name` on PATH, or "" when it is not installed.
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = dir + "/" + name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Starts `argv` in directory `cwd` with standard input from /dev/null and
// its output into `outputFile` (or /dev/null), `setEnv` ("NAME=value") added
// to the environment and `unsetEnv` removed; `keepFd` stays open in it.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& cwd,
            const std::string& outputFile, const std::vector<std::string>& setEnv = {},
            const std::vector<std::string>& unsetEnv = {}, int keepFd = -1, int inputFd = -1) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(cwd.c_str()) != 0) _exit(127);
  const int in = inputFd >= 0 ? inputFd : open("/dev/null", O_RDONLY);
  const int out = outputFile.empty() ? open("/dev/null", O_WRONLY)
                                     : open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(in, 0);
  dup2(out, 1);
  dup2(out, 2);
  for (int fd = 3; fd < 256; ++fd) {
    if (fd != keepFd && fd != in) close(fd);
  }
  for (const std::string& name : unsetEnv) unsetenv(name.c_str());
  for (const std::string& e : setEnv) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

// A pseudo-terminal whose end the child reads as its standard input, so
// that it behaves as when started from a terminal (a trace waits for keys).
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* name = ptsname(master_);
    if (name != nullptr) slave_ = open(name, O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  // The child's end, or -1 when none could be made.
  int ChildEnd() const { return slave_; }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// Exit status of a finished child, or 128 + signal.
int WaitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The exit status of `pid` (as WaitFor) once it has ended; -1 while it runs.
int StatusIfEnded(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), {});
}

// A private X server for one test, on the first free display number. It
// must not reset when its last client leaves: a reset refuses connections
// for a moment, and helper programs come and go while zyk starts.
class XvfbServer {
 public:
  explicit XvfbServer(const std::string& binary) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = Spawn({binary, "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24",
                  "-nolisten", "tcp", "-noreset"},
                 "/", "", {}, {}, fds[1]);
    close(fds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&pfd, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XvfbServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      WaitFor(pid_);
    }
  }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // ":N", or "" when the server did not start.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The colours of a screenshot by pixel, 0xRRGGBB.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;

  std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

std::uint32_t BigEndian32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Reads an X window dump of 32 bits per pixel (what xwd writes for a
// 24-bit TrueColor screen); width 0 when the file is anything else.
Screenshot ReadXwd(const Bytes& file) {
  Screenshot shot;
  if (file.size() < 100) return shot;
  auto field = [&](int i) { return BigEndian32(file, static_cast<std::size_t>(i) * 4); };
  const std::uint32_t headerSize = field(0);
  const bool lsbFirst = field(7) == 0;
  const std::uint32_t bitsPerPixel = field(11);
  const std::uint32_t bytesPerLine = field(12);
  const std::uint32_t masks[3] = {field(14), field(15), field(16)};
  const std::uint32_t colours = field(19);
  const int width = static_cast<int>(field(4));
  const int height = static_cast<int>(field(5));
  const std::size_t data = headerSize + colours * 12;
  if (bitsPerPixel != 32 || data + std::size_t{bytesPerLine} * height > file.size()) return shot;
  shot.width = width;
  shot.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = data + std::size_t{bytesPerLine} * y + std::size_t{4} * x;
      std::uint32_t pixel = 0;
      for (int i = 0; i < 4; ++i) {
        const std::uint32_t byte = file[at + static_cast<std::size_t>(i)];
        pixel |= lsbFirst ? byte << (8 * i) : byte << (8 * (3 - i));
      }
      std::uint32_t rgb = 0;
      for (const std::uint32_t mask : masks) {
        int shift = 0;
        while (shift < 32 && ((mask >> shift) & 1u) == 0) ++shift;
        rgb = (rgb << 8) | ((pixel & mask) >> shift);
      }
      shot.rgb.push_back(rgb);
    }
  }
  return shot;
}

constexpr std::uint32_t kBlackRgb = platform::kPcPalette[0];
constexpr std::uint32_t kWhiteRgb = platform::kPcPalette[15];

// Three rooms in a row, joined by the lines x = 400 and x = 800. The
// extents are x 0..1200 and y 0..400, so screen x = map x / 2 and screen
// y = 460 - map y * 460 / 400.
void WriteThreeRooms(const std::string& path) {
  LevelBuilder level;
  level.AddRoom(0, 0, 400, 400);
  level.AddRoom(400, 0, 800, 400);
  level.AddRoom(800, 0, 1200, 400);
  WadBuilder wad;
  wad.AddLevel("MAP01", level);
  wad.Write(path);
}

// A copy of the three rooms and the result of a -NOMAP run on it.
class MapWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteThreeRooms(dir_.File("rooms.wad"));
    nomap_ = RunZyk({"rooms.wad", "nomap.wad", "-perfect", "-nomap"}, dir_.path());
    ASSERT_EQ(nomap_.status, 0) << nomap_.output;
    nomapWad_ = ReadFile(dir_.File("nomap.wad"));
  }

  TempDir dir_;
  RunResult nomap_;
  Bytes nomapWad_;
};

// `text` with every occurrence of `name` taken out.
std::string WithoutName(std::string text, const std::string& name) {
  for (std::size_t at; (at = text.find(name)) != std::string::npos;) text.erase(at, name.size());
  return text;
}

TEST_F(MapWindowTest, WithoutAWindowTheRunGoesOnAsWithNomap) {
  // No display at all, and a display that cannot be reached.
  for (const std::vector<std::string>& env :
       {std::vector<std::string>{}, std::vector<std::string>{"DISPLAY=:65000"}}) {
    const std::string what = env.empty() ? "no display" : env[0];
    const RunResult run = RunZyk({"rooms.wad", "headless.wad", "-perfect"}, dir_.path(), env);
    ASSERT_EQ(run.status, 0) << what << "\n" << run.output;
    EXPECT_NE(run.output.find("Total number of sectors to process: 3.\r\n"), std::string::npos)
        << what << "\n"
        << run.output;
    EXPECT_EQ(WithoutName(run.output, "headless.wad"), WithoutName(nomap_.output, "nomap.wad"))
        << what;
    EXPECT_EQ(ReadFile(dir_.File("headless.wad")), nomapWad_) << what;
  }
}

TEST_F(MapWindowTest, RunShowsTheLevelInTheWindow) {
  if (!platform::WindowSupported()) GTEST_SKIP() << "built without SDL2: no map window";
  const std::string xvfb = FindProgram("Xvfb");
  const std::string xwd = FindProgram("xwd");
  if (xvfb.empty() || xwd.empty()) GTEST_SKIP() << "Xvfb or xwd is not installed";
  XvfbServer server(xvfb);
  if (server.display().empty()) GTEST_SKIP() << "Xvfb did not start";

  const TempDir& dir = dir_;
  const std::string hold = dir.File("map-shown");
  const std::string log = dir.File("window-run.txt");
  const pid_t zyk =
      Spawn({ZYK_BINARY, "rooms.wad", "window.wad", "-perfect"}, dir.path(), log,
            {"DISPLAY=" + server.display(), "ZYK_TEST_HOLD_MAP=" + hold}, {"WAYLAND_DISPLAY"});
  // The display creates the hold file once the final picture is on screen,
  // then keeps the window open until the file is gone.
  std::error_code error;
  bool shown = false;
  int status = -1;
  for (int i = 0; i < 1200 && !shown; ++i) {
    if ((status = StatusIfEnded(zyk)) >= 0) break;
    shown = std::filesystem::exists(hold, error);
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::string shot = dir.File("shot.xwd");
  int xwdStatus = -1;
  if (shown) {
    xwdStatus = WaitFor(Spawn({xwd, "-display", server.display(), "-name", "zyk - rooms.wad MAP01",
                               "-silent", "-out", shot},
                              dir.path(), ""));
    std::filesystem::remove(hold, error);
    status = WaitFor(zyk);
  } else if (status < 0) {
    kill(zyk, SIGKILL);
    WaitFor(zyk);
  }
  const std::string output = ReadText(log);
  ASSERT_TRUE(shown) << "the map window never showed; zyk said:\n" << output;
  EXPECT_EQ(status, 0) << output;
  ASSERT_EQ(xwdStatus, 0);
  // With the map shown, the console gets neither the sector count nor the
  // current-sector text.
  EXPECT_EQ(output.find("Total number of sectors to process"), std::string::npos) << output;
  EXPECT_EQ(output.find("Current Sector"), std::string::npos) << output;

  const Screenshot picture = ReadXwd(ReadFile(shot));
  ASSERT_EQ(picture.width, display::Canvas::kWidth);
  ASSERT_EQ(picture.height, display::Canvas::kHeight);
  struct Probe {
    const char* what;
    int x, y;
  };
  const Probe walls[] = {
      {"west wall", 0, 230},
      {"east wall", 600, 230},
      {"south wall of room 0", 100, 460},
      {"south wall of room 1", 300, 460},
      {"south wall of room 2", 500, 460},
      {"north wall of room 2", 500, 0},
  };
  for (const Probe& p : walls) {
    EXPECT_EQ(picture.At(p.x, p.y), kWhiteRgb) << p.what << " at " << p.x << "," << p.y;
  }
  // The lines between the rooms were source lines and sight lines of the
  // search: drawn in a colour of their own, neither white nor black.
  const Probe portals[] = {{"line x = 400", 200, 230}, {"line x = 800", 400, 230}};
  for (const Probe& p : portals) {
    const std::uint32_t rgb = picture.At(p.x, p.y);
    EXPECT_TRUE(rgb != kWhiteRgb && rgb != kBlackRgb)
        << p.what << " at " << p.x << "," << p.y << " is " << std::hex << rgb;
  }
  const Probe empty[] = {{"room 0", 100, 230},
                         {"room 1", 300, 230},
                         {"room 2", 500, 230},
                         {"beside the map", 620, 230},
                         {"below the map", 300, 470}};
  for (const Probe& p : empty) {
    EXPECT_EQ(picture.At(p.x, p.y), kBlackRgb) << p.what << " at " << p.x << "," << p.y;
  }
  // The sector count "(3)" stays in white at (40, 0); the north walls run
  // along row 0 under it.
  display::Canvas count;
  count.DrawText(40, 0, "(3)", 15);
  for (int y = 1; y < display::Canvas::kCharHeight; ++y) {
    for (int x = 40; x < 40 + 3 * display::Canvas::kCharWidth; ++x) {
      ASSERT_EQ(picture.At(x, y), count.Pixel(x, y) == 15 ? kWhiteRgb : kBlackRgb) << x << "," << y;
    }
  }

  // The map changes nothing in the result.
  EXPECT_EQ(ReadFile(dir.File("window.wad")), nomapWad_);
}

TEST_F(MapWindowTest, KeysInTheWindowAnswerTraceWaitsAndCtrlCStopsTheRun) {
  if (!platform::WindowSupported()) GTEST_SKIP() << "built without SDL2: no map window";
  const std::string xvfb = FindProgram("Xvfb");
  const std::string xdotool = FindProgram("xdotool");
  if (xvfb.empty() || xdotool.empty()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  XvfbServer server(xvfb);
  if (server.display().empty()) GTEST_SKIP() << "Xvfb did not start";
  // Sector 0 is traced: its search waits for a key before each portal.
  std::ofstream(dir_.File("rooms.rej"), std::ios::binary) << "TRACE 0\r\n";
  const std::string display = "DISPLAY=" + server.display();
  auto sendKey = [&](const std::string& window, const std::string& key) {
    // One connection: the focus is set before the key is sent.
    WaitFor(Spawn({xdotool, "windowfocus", window, "key", key}, dir_.path(), "", {display}));
  };

  struct Case {
    const char* key;
    int status;
    const char* lastWords;
  };
  // Esc runs the trace on to the end: one key, and no more stops.
  for (const Case c : {Case{"space", 0, "Efficiency: "}, Case{"ctrl+c", 130, "Program stopped."},
                       Case{"Escape", 0, "Efficiency: "}}) {
    SCOPED_TRACE(c.key);
    const std::string log = dir_.File("trace-run.txt");
    const std::string out = dir_.File("trace.wad");
    std::error_code error;
    std::filesystem::remove(out, error);
    // Keys are waited for only when standard input is a terminal.
    PseudoTerminal terminal;
    ASSERT_GE(terminal.ChildEnd(), 0) << "no pseudo-terminal";
    const pid_t zyk = Spawn({ZYK_BINARY, "rooms.wad", "trace.wad", "-perfect"}, dir_.path(), log,
                            {display}, {"WAYLAND_DISPLAY"}, -1, terminal.ChildEnd());
    // Find the window once it is there.
    std::string window;
    int status = -1;
    const std::string found = dir_.File("window-id.txt");
    for (int i = 0; i < 600 && window.empty(); ++i) {
      if ((status = StatusIfEnded(zyk)) >= 0) break;
      if (WaitFor(Spawn({xdotool, "search", "--name", "^zyk - rooms.wad MAP01$"}, dir_.path(),
                        found, {display})) == 0) {
        window = ReadText(found);
        window = window.substr(0, window.find('\n'));
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    if (!window.empty()) {
      // The run cannot end without a key: the traced search waits for one.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      EXPECT_EQ(StatusIfEnded(zyk), -1) << "the trace did not wait for a key";
      const bool once = std::string(c.key) == "Escape";
      for (int i = 0; i < 600 && (status = StatusIfEnded(zyk)) < 0; ++i) {
        if (!once || i == 0) sendKey(window, c.key);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    if (status < 0) {
      kill(zyk, SIGKILL);
      WaitFor(zyk);
    }
    const std::string output = ReadText(log);
    ASSERT_FALSE(window.empty()) << "no map window; status " << status << ", zyk said:\n" << output;
    EXPECT_EQ(status, c.status) << output;
    EXPECT_NE(output.find(c.lastWords), std::string::npos) << output;
    if (c.status == 0) {
      EXPECT_EQ(ReadFile(out), nomapWad_);
    } else {
      // Only the empty output file made while reading the arguments is there.
      EXPECT_EQ(std::filesystem::file_size(out, error), 0u);
    }
  }
}

TEST_F(MapWindowTest, ATraceWaitsForNoKeyWhenStandardInputIsNoTerminal) {
  if (!platform::WindowSupported()) GTEST_SKIP() << "built without SDL2: no map window";
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server(xvfb);
  if (server.display().empty()) GTEST_SKIP() << "Xvfb did not start";
  std::ofstream(dir_.File("rooms.rej"), std::ios::binary) << "TRACE 0\r\n";
  const std::string log = dir_.File("script-run.txt");
  const pid_t zyk = Spawn({ZYK_BINARY, "rooms.wad", "script.wad", "-perfect"}, dir_.path(), log,
                          {"DISPLAY=" + server.display()}, {"WAYLAND_DISPLAY"});
  int status = -1;
  for (int i = 0; i < 600 && (status = StatusIfEnded(zyk)) < 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (status < 0) {
    kill(zyk, SIGKILL);
    WaitFor(zyk);
  }
  EXPECT_EQ(status, 0) << ReadText(log);
  EXPECT_EQ(ReadFile(dir_.File("script.wad")), nomapWad_);
}

}  // namespace
}  // namespace zyk::test
