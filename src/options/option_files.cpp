// Finding and loading ZYK.CFG and the WAD's .REJ file, and reading both.
#include "options/option_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "base/run_end.h"
#include "options/option_reader.h"
#include "platform/console.h"
#include "platform/files.h"

namespace zyk::options {

namespace {

struct OptionFileText {
  std::string path;
  std::string bytes;
};

// The whole option file `path` (its last component matched without regard
// to case), or nothing when no such file exists or it cannot be opened for
// reading: a missing option file is no error. A read that fails once the
// file is open ends the run.
std::optional<OptionFileText> LoadOptionFile(const std::string& path) {
  const std::optional<std::string> found = platform::FindFileAnyCase(path);
  if (!found) return std::nullopt;
  // O_NONBLOCK: a FIFO must not make the run wait for a writer.
  const int fd = ::open(found->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  OptionFileText file{*found, {}};
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string reason = platform::SystemReason();
      ::close(fd);
      Lines lines;
      lines << "Error: cannot read the option file " + file.path + " (" + reason + ").";
      throw Failure(lines);
    }
    file.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return file;
}

}  // namespace

void ReadOptionFiles(OptionContext& context) {
  ReaderState state;
  const RunSettings& settings = context.settings;
  if (const auto global = LoadOptionFile(settings.configDir + "ZYK.CFG")) {
    ReadOptionFile(context, state, global->path, global->bytes);
  }
  if (const auto own = LoadOptionFile(settings.wadDir + settings.wadBaseName + ".REJ")) {
    context.console.PrintLine("Reading option file...");
    ReadOptionFile(context, state, own->path, own->bytes);
  }
}

}  // namespace zyk::options
