// Temporary directories and running the zyk binary for end-to-end tests.
#include "support/temp_dir.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zyk::test {

TempDir::TempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "zyk-test-XXXXXX").string();
  if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Make read-only directories made by tests removable again.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ec)) {
    if (entry.is_directory(ec)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
  }
  std::filesystem::remove_all(path_, ec);
}

namespace {

// What the child sets up before it becomes zyk.
struct ChildSetup {
  int output = -1;  // stdout and stderr (-1: /dev/null)
  std::vector<std::string> env;
  long fileSizeLimit = -1;
  int uid = -1;
};

// Starts zyk in `cwd` with `args`, stdin from /dev/null and no display;
// returns its pid.
pid_t ForkZyk(const std::vector<std::string>& args, const std::string& cwd,
              const ChildSetup& setup) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid != 0) return pid;
  if (chdir(cwd.c_str()) != 0) _exit(127);
  const int devnull = open("/dev/null", O_RDWR);
  const int output = setup.output >= 0 ? setup.output : devnull;
  dup2(devnull, 0);
  dup2(output, 1);
  dup2(output, 2);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  for (const std::string& e : setup.env) putenv(const_cast<char*>(e.c_str()));
  if (setup.fileSizeLimit >= 0) {
    const auto size = static_cast<rlim_t>(setup.fileSizeLimit);
    const rlimit limit{size, size};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (setup.uid >= 0) {
    // Group first: once the user is changed, the group can no longer be.
    if (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(setup.uid)) != 0 ||
        setuid(static_cast<uid_t>(setup.uid)) != 0) {
      _exit(126);
    }
  }
  std::vector<char*> argv;
  std::string binary = ZYK_BINARY;
  argv.push_back(binary.data());
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(binary.c_str(), argv.data());
  _exit(127);
}

// Runs zyk to its end and collects its output and exit status.
RunResult Run(const std::vector<std::string>& args, const std::string& cwd, ChildSetup setup) {
  int pipefd[2];
  // Close-on-exec: zyk keeps only the copies on its stdout and stderr.
  if (pipe2(pipefd, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  setup.output = pipefd[1];
  const pid_t pid = ForkZyk(args, cwd, setup);
  close(pipefd[1]);
  RunResult result;
  char buf[4096];
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0)
    result.output.append(buf, static_cast<std::size_t>(n));
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace

RunResult RunZyk(const std::vector<std::string>& args, const std::string& cwd,
                 const std::vector<std::string>& env) {
  ChildSetup setup;
  setup.env = env;
  return Run(args, cwd, setup);
}

RunResult RunZykWithFileSizeLimit(const std::vector<std::string>& args, const std::string& cwd,
                                  long fileSizeLimit) {
  ChildSetup setup;
  setup.fileSizeLimit = fileSizeLimit;
  return Run(args, cwd, setup);
}

RunResult RunZykAsUser(const std::vector<std::string>& args, const std::string& cwd, int uid) {
  ChildSetup setup;
  setup.uid = uid;
  return Run(args, cwd, setup);
}

int StartZyk(const std::vector<std::string>& args, const std::string& cwd) {
  return ForkZyk(args, cwd, {});
}

std::string FreedoomWad(const std::string& name) {
  const std::string path = "/usr/share/games/doom/" + name;
  return access(path.c_str(), R_OK) == 0 ? path : std::string();
}

}  // namespace zyk::test
