// A fresh temporary directory per test, removed afterwards.
#pragma once

#include <string>
#include <vector>

namespace zyk::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Result of running the zyk binary.
struct RunResult {
  int status = -1;     // exit status, or 128 + signal
  std::string output;  // standard output and standard error
};

// Runs the built zyk with `args` in directory `cwd`, standard input from
// /dev/null, and optional extra environment settings ("NAME=value").
RunResult RunZyk(const std::vector<std::string>& args, const std::string& cwd,
                 const std::vector<std::string>& env = {});

// Runs zyk like RunZyk, with a limit on the size of files it writes
// (RLIMIT_FSIZE, bytes; a full disk as the program sees it).
RunResult RunZykWithFileSizeLimit(const std::vector<std::string>& args, const std::string& cwd,
                                  long fileSizeLimit);

// Runs zyk like RunZyk as user and group `uid` (the caller must be root).
// Status 126: the user could not be changed; 127: the binary could not be
// run as that user (its directory is not open to it).
RunResult RunZykAsUser(const std::vector<std::string>& args, const std::string& cwd, int uid);

// Starts zyk in the background (output to /dev/null) and returns its pid.
int StartZyk(const std::vector<std::string>& args, const std::string& cwd);

// Path of a Freedoom WAD ("freedoom2.wad"), or "" when not installed.
std::string FreedoomWad(const std::string& name);

}  // namespace zyk::test
