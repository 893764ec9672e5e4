// Parsing the command line into the run's settings.
#include "driver/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "base/run_end.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/files.h"

namespace zyk::driver {

namespace {

// Every option is upper-cased and cut to this many characters before matching. Examined applies
// the same cut, so QuietAsked and SeveralLevelsAsked see the same text the parser does.
constexpr std::size_t kOptionCut = 80;

// The options that take the following argument as a number.
enum class NumberOption { kPreprocess, kDoor, kDistance, kLength };

// The option as it is named in error messages.
const char* NumberOptionName(NumberOption option) {
  switch (option) {
    case NumberOption::kPreprocess:
      return "-PREPROCESS";
    case NumberOption::kDoor:
      return "-DOOR";
    case NumberOption::kDistance:
      return "-DISTANCE";
    case NumberOption::kLength:
      return "-LENGTH";
  }
  return "";
}

// The caller throws the returned RunEnd; its reason becomes the third line of the message.
RunEnd CommandLineError(const std::string& option, const char* reason) {
  Lines lines;
  lines << "Error on the command line.";
  lines << "The option: " + option;
  lines << reason;
  return Failure(lines);
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// True when the upper-cased text is a level name as mappers write it: ExMy
// or MAPxy with digits.
bool IsLevelName(const std::string& s) {
  // Only the shape is checked, on text the caller has already upper-cased: "E1M1" and "MAP07"
  // pass, while "E10M1" and "MAP7" do not.
  if (s.size() == 4) return s[0] == 'E' && IsDigitChar(s[1]) && s[2] == 'M' && IsDigitChar(s[3]);
  return s.size() == 5 && s.compare(0, 3, "MAP") == 0 && IsDigitChar(s[3]) && IsDigitChar(s[4]);
}

// True when `s` is a prefix of `keyword` no shorter than the letters already
// matched (the caller checked those).
bool IsAbbreviationOf(const std::string& s, std::string_view keyword) {
  // For example, "-PE" is an abbreviation of "-PERFECT", but "-PERFECTX" is not, because it is
  // longer than the keyword.
  return s.size() <= keyword.size() && keyword.substr(0, s.size()) == s;
}

class Parser {
 public:
  Parser(const std::vector<std::string>& args, RunSettings& settings, platform::Console& console,
         std::optional<wad::InputWad>& wad)
      : args_(args), settings_(settings), console_(console), wad_(wad) {}

  // Arguments are handled in order. Number and PictureFile advance index_ past the argument they
  // consume, so the loop never sees it as an option.
  void Run() {
    for (index_ = 0; index_ < args_.size(); ++index_) One(args_[index_]);
    // With no input file at all, the usage text ends the run with a success status.
    if (settings_.inputName.empty()) throw RunEnd(ExitStatus::kSuccess, UsageText());
    if (!outputNamed_) {
      settings_.outputName = settings_.inputName;
    } else {
      std::error_code ec;
      // A separately named output counts as the same file when the filesystem says both paths are
      // one file. If that question fails, plain string comparison of the two names decides
      // instead.
      settings_.separateOutput =
          !std::filesystem::equivalent(settings_.inputName, settings_.outputName, ec);
      if (ec) settings_.separateOutput = settings_.inputName != settings_.outputName;
    }
  }

 private:
  // Matching uses the upper-cased, cut copy, while file names keep the raw text. The dispatch
  // looks at the second letter (and for P and D the third) to choose a keyword, then Keyword
  // checks the whole text. For example, "-PR" means -PREPROCESS.
  void One(const std::string& raw) {
    std::string s = text::UpperCase(raw);
    if (s.size() > kOptionCut) s.resize(kOptionCut);
    if (s.empty() || s[0] != '-') {
      FileName(raw);
      return;
    }
    // These are compared whole, before the dispatch below, so they are not matched as
    // abbreviations.
    if (s == "--HELP" || s == "-HELP" || s == "-?") throw RunEnd(ExitStatus::kSuccess, UsageText());
    if (s == "--VERSION") throw RunEnd(ExitStatus::kSuccess, VersionText());
    const std::size_t n = s.size();
    // Catches a lone "-".
    if (n < 2) throw CommandLineError(s, "is too short.");
    switch (s[1]) {
      case 'A':
        return Keyword(s, "-ALL", [&] { settings_.allLevels = true; });
      case 'C':
        return Keyword(s, "-CHECK", [&] { settings_.check = true; });
      case 'Q':
        return Keyword(s, "-QUIET", [&] { settings_.quiet = true; });
      case 'P':
        // -PREPROCESS, -PERFECT and -PICTURE share their first letter, so a bare "-P" cannot be
        // resolved.
        if (n < 3) throw CommandLineError(s, "is too short.");
        if (s[2] == 'R')
          return Keyword(s, "-PREPROCESS", [&] { Number(NumberOption::kPreprocess); });
        if (s[2] == 'E') return Keyword(s, "-PERFECT", [&] { settings_.perfect = true; });
        if (s[2] == 'I') return Keyword(s, "-PICTURE", [&] { PictureFile(); });
        throw CommandLineError(s, "is not understood");
      case 'D':
        if (n < 3) throw CommandLineError(s, "is too short.");
        if (s[2] == 'O') return Keyword(s, "-DOOR", [&] { Number(NumberOption::kDoor); });
        if (s[2] == 'I') return Keyword(s, "-DISTANCE", [&] { Number(NumberOption::kDistance); });
        throw CommandLineError(s, "is not understood");
      case 'N':
        return Keyword(s, "-NOMAP", [&] { settings_.noMap = true; });
      case 'L':
        return Keyword(s, "-LENGTH", [&] { Number(NumberOption::kLength); });
      case 'H':
        return Keyword(s, "-HEXEN", [&] {
          console_.PrintLine("This WAD is processed like a HEXEN wad!");
          settings_.hexenGiven = true;
        });
      case 'E':
        // Level options are recognised only by the 'M' or "MAP" position; the digits are not
        // checked here.
        if (n >= 4 && s[3] == 'M') return Level(s);
        throw CommandLineError(s, "is not understood");
      case 'M':
        if (n >= 4 && s[2] == 'A' && s[3] == 'P') return Level(s);
        throw CommandLineError(s, "is not understood");
      default:
        throw CommandLineError(s, "is not understood");
    }
  }

  // The action runs only once the text has passed the prefix check: "-QUI" sets quiet, while
  // "-QUIT" is refused.
  template <typename Action>
  void Keyword(const std::string& s, std::string_view keyword, Action action) {
    if (!IsAbbreviationOf(s, keyword)) throw CommandLineError(s, "is not understood");
    action();
  }

  // -PICTURE file.svg: the file is the next argument, taken as given.
  void PictureFile() {
    // The file is the next argument, consumed by advancing index_.
    if (index_ + 1 >= args_.size()) {
      Lines lines;
      lines << "No file name for the -PICTURE option.";
      lines << "(Unexpected end of options)";
      throw Failure(lines);
    }
    settings_.picturePath = platform::FullPath(args_[++index_]);
  }

  // The number is the next argument, which is consumed. Ranges: 0..255 for -PREPROCESS, a 16-bit
  // signed value for -DOOR and -LENGTH, and anything ParseNumber accepts for -DISTANCE. For
  // example, "-DOOR 40000" fails with the limits -32768 and 32767.
  void Number(NumberOption option) {
    const std::string name = NumberOptionName(option);
    if (index_ + 1 >= args_.size()) {
      Lines lines;
      // For -LENGTH, only the second line is given.
      if (option != NumberOption::kLength) lines << "No number for " + name + " option.";
      lines << "(Unexpected end of options)";
      throw Failure(lines);
    }
    const std::string& arg = args_[++index_];
    const text::NumberParse number = text::ParseNumber(arg);
    if (!number.ok) {
      Lines lines;
      lines << "Unexpected value for " + name + " option:";
      lines.Raw(arg);
      lines << " should have been a number.";
      throw Failure(lines);
    }
    const std::int32_t v = number.value;
    // Builds the error but does not throw it; each case below throws it.
    auto outOfRange = [&](std::int32_t low, std::int32_t high) {
      Lines lines;
      lines << "Value out of range for " + name + " option: " + arg;
      lines << "It must lie between " + text::NumberText(low) + " and " + text::NumberText(high) +
                   ".";
      return Failure(lines);
    };
    switch (option) {
      case NumberOption::kPreprocess:
        if (v < 0 || v > 255) throw outOfRange(0, 255);
        settings_.preprocessLevel = static_cast<std::uint8_t>(v);
        settings_.preprocessGiven = true;
        break;
      case NumberOption::kDoor:
        if (v < INT16_MIN || v > INT16_MAX) throw outOfRange(INT16_MIN, INT16_MAX);
        settings_.doorLimit = static_cast<std::int16_t>(v);
        settings_.doorGiven = true;
        break;
      case NumberOption::kDistance:
        settings_.maxDistance = v;
        settings_.distanceGiven = true;
        break;
      case NumberOption::kLength:
        if (v < INT16_MIN || v > INT16_MAX) throw outOfRange(INT16_MIN, INT16_MAX);
        settings_.lengthLimit = static_cast<std::int16_t>(v);
        settings_.lengthGiven = true;
        break;
    }
  }

  // Up to eight characters after the dash become the lump name, and the rest stays zero. For
  // example, "-MAP01" gives MAP01, and longer text is cut at eight characters.
  void Level(const std::string& s) {
    wad::LumpName name{};
    const std::size_t count = std::min<std::size_t>(8, s.size() - 1);
    for (std::size_t i = 0; i < count; ++i) name[i] = s[i + 1];
    // wad_ is opened only by FileName, so a level option must come after the input file name.
    if (!wad_) {
      console_.ErrorLine("You have to give the input WAD file name");
      console_.ErrorLine("before the -EnMx or the -MAPnn option on the command line.");
      throw Failure(Lines());
    }
    settings_.levelNames.push_back(name);
  }

  // The path with ".WAD" appended when its file name has no extension (a
  // dot in a directory name does not count).
  static std::string WithExtension(const std::string& path) {
    // Only '/' separates directories. For example, "dir.v2/map" gets ".WAD" appended, while
    // "a.wad" stays as it is.
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return hasExtension ? path : path + ".WAD";
  }

  // A second file name that is a level name (E1M1, MAP01) is a level option
  // whose dash was forgotten: refused rather than made into a new WAD.
  static void RefuseLevelNameAsOutput(const std::string& raw, const std::string& upper) {
    // Text containing a slash is taken as a path and accepted. The check uses the raw argument
    // rather than the path with ".WAD" appended.
    if (upper.find('/') != std::string::npos || !IsLevelName(upper)) return;
    Lines lines;
    lines << "Error: " + raw + " names a level, not an output file.";
    lines << "To process that level, give the option -" + raw + ".";
    throw Failure(lines);
  }

  // The first file name is the input, the second is the output, and a third is refused. The input
  // must already exist under any letter case, and it is opened here so that later level options
  // are accepted.
  void FileName(const std::string& raw) {
    const std::string path = WithExtension(platform::FullPath(raw));
    if (settings_.inputName.empty()) {
      const auto found = platform::FindFileAnyCase(path);
      if (!found) {
        Lines lines;
        lines.Raw("Can't find file: ");
        lines << path;
        throw Failure(lines);
      }
      settings_.inputName = *found;
      // The input is only ever read: the save writes a new file and renames
      // it into place, so a read-only input WAD is fine when an output is named.
      wad_.emplace(console_, settings_.inputName, false);
      return;
    }
    if (!outputNamed_) {
      RefuseLevelNameAsOutput(raw, text::UpperCase(raw));
      outputNamed_ = true;
      // An existing output file is used under the name it was found by. Otherwise an empty file is
      // created exclusively and closed at once, so an output that cannot be created ends the run
      // before any work.
      const auto found = platform::FindFileAnyCase(path);
      if (found) {
        settings_.outputName = *found;
        return;
      }
      settings_.outputName = path;
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) {
        const std::string reason = platform::SystemReason();
        Lines lines;
        lines.Raw("Unable to create output file: ");
        lines << path;
        lines << "(" + reason + ")";
        throw Failure(lines);
      }
      ::close(fd);
      return;
    }
    Lines lines;
    lines << "Option error: Two filenames has already been provided.";
    lines.Raw("There is no need for a third filename: ");
    lines << path;
    throw Failure(lines);
  }

  const std::vector<std::string>& args_;
  RunSettings& settings_;
  platform::Console& console_;
  std::optional<wad::InputWad>& wad_;
  // Shared with Number and PictureFile, which advance it past the arguments they consume.
  std::size_t index_ = 0;
  bool outputNamed_ = false;
};

}  // namespace

// Throws RunEnd for help, for version and for a missing input file (all with a success status),
// and for every error.
void ParseCommandLine(const std::vector<std::string>& args, RunSettings& settings,
                      platform::Console& console, std::optional<wad::InputWad>& wad) {
  Parser(args, settings, console, wad).Run();
}

namespace {

// The argument upper-cased as the parser examines it.
std::string Examined(const std::string& arg) {
  std::string s = text::UpperCase(arg);
  if (s.size() > kOptionCut) s.resize(kOptionCut);
  return s;
}

// Looks only at characters 1 to 3, in the same way as the parser's E and M cases.
bool IsLevelOption(const std::string& s) {
  return s.size() >= 4 && ((s[1] == 'E' && s[3] == 'M') || s.compare(1, 3, "MAP") == 0);
}

}  // namespace

// Scans the arguments without parsing them, so it can be asked before ParseCommandLine runs. The
// size test matters because "-" alone is a prefix of every keyword.
bool QuietAsked(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    const std::string s = Examined(arg);
    if (s.size() >= 2 && IsAbbreviationOf(s, "-QUIET")) return true;
  }
  return false;
}

// Any abbreviation of -ALL is enough on its own; otherwise at least two level options are needed,
// as in "-e1m1 -map01".
bool SeveralLevelsAsked(const std::vector<std::string>& args) {
  int levels = 0;
  for (const std::string& arg : args) {
    const std::string s = Examined(arg);
    if (s.size() >= 2 && IsAbbreviationOf(s, "-ALL")) return true;
    if (IsLevelOption(s)) ++levels;
  }
  return levels > 1;
}

// Joins the fixed lines through Lines, so the line endings match every other message.
std::string UsageText() {
  static const char* const kLines[] = {
      "ZYK Syntax:",
      "C:> ZYK input.wad [output.wad] [[[OPTION] OPTION ...]",
      "",
      "Where OPTION can be one of ",
      "  -EnMx          Process level EnMx",
      "  -MAPnn         Process level MAPnn",
      "  -ALL           Process every level of the WAD",
      "  -PREPROCESS n  Preprocessing efficiency n is one of [1..9+] (default: 4)",
      "  -PERFECT       Generates a perfect reject map. (Very slow)",
      "  -LENGTH n      The maximum length (by sector) n is one of [0..150+]",
      "  -DISTANCE d    The maximum distance in map units of a line of sight.",
      "  -DOOR n        The maximum # of doors a LOS can pass. d is one of [1..10+]",
      "  -NOMAP         Don't display the graphics while running",
      "  -QUIET         Print only errors, warnings and the results",
      "  -PICTURE f.svg Draw what each sector sees into f.svg (f.MAP01.svg, ...)",
      "  -CHECK         Check the WAD's REJECT against zyk's (status 2: unsafe)",
      "  -HEXEN         Insist on HEXEN levels (those with a BEHAVIOR lump)",
      "  --help         Print this text;  --version  print the version",
      "",
      "Several level options process those levels in the order given; without",
      "one, the first level of the WAD is processed.",
      "",
      "An interval like [3..7+] means that the value in question",
      "Should be larger than 3, and it can be larger than 7, but",
      "values above 7 are normally not useful",
      "",
      "All options can be abbreviated to their shortest unique form.",
      "Example: -pe is the short form of -perfect",
      "",
      "Example command line:",
      "  ZYK mywad.wad newwad.wad -e1m1 -prepro 3 -nomap",
  };
  Lines lines;
  for (const char* line : kLines) lines << line;
  return lines.text();
}

std::string VersionText() { return std::string("zyk ") + kVersion + "\n"; }

}  // namespace zyk::driver
