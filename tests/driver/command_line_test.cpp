// The command line: abbreviations, number options, file names and every error text.
#include "driver/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "base/run_end.h"
#include "platform/console.h"
#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::driver {
namespace {

using test::RunZyk;
using test::TempDir;

// Lines joined with CR LF, each ending with one.
std::string Crlf(std::initializer_list<std::string> lines) {
  std::string out;
  // An empty list gives an empty string, and the last line gets its CR LF as well, because the
  // error texts compared below end with one.
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// A single-level WAD built from RowOfRooms(1), enough for runs that only need an existing input
// file that holds a level.
void WriteTinyWad(const std::string& path) {
  test::WriteFile(path, test::OneLevelWad(test::RowOfRooms(1)));
}

// Checks a few fixed parts of the usage text, then runs zyk with no file name and with only
// -NOMAP: both print exactly that text and end with status 0.
TEST(CommandLineTest, UsageTextWithoutInputFile) {
  TempDir dir;
  const std::string usage = UsageText();
  // 13 is the length of "ZYK Syntax:\r\n" with its CR and LF, so the text must begin with exactly
  // that line.
  EXPECT_EQ(usage.substr(0, 13), "ZYK Syntax:\r\n");
  EXPECT_NE(usage.find("  ZYK mywad.wad newwad.wad -e1m1 -prepro 3 -nomap\r\n"), std::string::npos);
  EXPECT_NE(usage.find("Where OPTION can be one of \r\n"), std::string::npos);
  for (const char* option : {"  -ALL ", "  -QUIET ", "  -HEXEN ", "--help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // Without an input file name, an option alone does not start a run; only the usage text comes
  // out.
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"-NOMAP"}}) {
    const test::RunResult r = RunZyk(args, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, usage);
  }
}

TEST(CommandLineTest, HelpAndVersionAnswerWithStatusZero) {
  TempDir dir;
  WriteTinyWad(dir.File("in.wad"));
  // Help is recognised in any case and even after a file name; the "-x" that follows would
  // otherwise be an error, yet the status stays 0. ends_with leaves room for lines printed before
  // the usage text.
  for (const char* help : {"--help", "-help", "-?", "--HELP"}) {
    for (const auto& args :
         {std::vector<std::string>{help}, std::vector<std::string>{"in.wad", help, "-x"}}) {
      const test::RunResult r = RunZyk(args, dir.path());
      EXPECT_EQ(r.status, 0) << help;
      EXPECT_TRUE(r.output.ends_with(UsageText())) << help << "\n" << r.output;
    }
  }
  const test::RunResult v = RunZyk({"--version"}, dir.path());
  EXPECT_EQ(v.status, 0);
  // Unlike the other texts, the version line ends with a bare LF.
  EXPECT_EQ(v.output, std::string("zyk ") + kVersion + "\n");
}

// One failing command line and the whole output it must produce.
struct ErrorCase {
  std::vector<std::string> args;
  std::string output;
};

TEST(CommandLineTest, ErrorsPrintTheirLinesAndFail) {
  TempDir dir;
  // The three-line form used for an option that is unknown or too short; the expected option is
  // written upper-cased, as zyk echoes it.
  auto error = [](const std::string& option, const std::string& reason) {
    return Crlf({"Error on the command line.", "The option: " + option, reason});
  };
  // Prefixes shared by several options ("-p", "-d") are too short, while "-do" and "-di" already
  // pick -DOOR and -DISTANCE. A number with a trailing space, or one past 2147483647, is not a
  // number. -HEXEN prints its notice before the next option fails. A name without an extension is
  // looked up with ".WAD" added.
  const ErrorCase cases[] = {
      {{"-x"}, error("-X", "is not understood")},
      {{"-"}, error("-", "is too short.")},
      {{"-p"}, error("-P", "is too short.")},
      {{"-d"}, error("-D", "is too short.")},
      {{"-perfects"}, error("-PERFECTS", "is not understood")},
      {{"-pex"}, error("-PEX", "is not understood")},
      {{"-px"}, error("-PX", "is not understood")},
      {{"-nox"}, error("-NOX", "is not understood")},
      {{"-nomapx"}, error("-NOMAPX", "is not understood")},
      {{"-doors"}, error("-DOORS", "is not understood")},
      {{"-dx"}, error("-DX", "is not understood")},
      {{"-lengthx"}, error("-LENGTHX", "is not understood")},
      {{"-hexenx"}, error("-HEXENX", "is not understood")},
      {{"-e1x1"}, error("-E1X1", "is not understood")},
      {{"-mp01"}, error("-MP01", "is not understood")},
      {{"-prepro"}, Crlf({"No number for -PREPROCESS option.", "(Unexpected end of options)"})},
      {{"-do"}, Crlf({"No number for -DOOR option.", "(Unexpected end of options)"})},
      {{"-di"}, Crlf({"No number for -DISTANCE option.", "(Unexpected end of options)"})},
      {{"-l"}, Crlf({"(Unexpected end of options)"})},
      {{"-prepro", "abc"},
       "Unexpected value for -PREPROCESS option:\r\nabc should have been a number.\r\n"},
      {{"-DOOR", "x2"}, "Unexpected value for -DOOR option:\r\nx2 should have been a number.\r\n"},
      {{"-di", "2147483648"},
       "Unexpected value for -DISTANCE option:\r\n2147483648 should have been a number.\r\n"},
      {{"-length", "1 "},
       "Unexpected value for -LENGTH option:\r\n1  should have been a number.\r\n"},
      {{"-hexen", "-x"},
       "This WAD is processed like a HEXEN wad!\r\n" + error("-X", "is not understood")},
      {{"missing.wad"}, "Can't find file: " + dir.File("missing.wad") + "\r\n"},
      {{"mywad"}, "Can't find file: " + dir.File("mywad.WAD") + "\r\n"},
      {{"-map01"},
       Crlf({"You have to give the input WAD file name",
             "before the -EnMx or the -MAPnn option on the command line."})},
  };
  // Each case must match the output exactly and fail with status 1; args[0] labels a failing case.
  for (const ErrorCase& c : cases) {
    const test::RunResult r = RunZyk(c.args, dir.path());
    EXPECT_EQ(r.output, c.output) << c.args[0];
    EXPECT_EQ(r.status, 1) << c.args[0];
  }
}

// A third bare name is refused with status 1, and it is reported with ".WAD" added and its
// directory in front.
TEST(CommandLineTest, ThirdFileNameIsAnError) {
  TempDir dir;
  WriteTinyWad(dir.File("x.wad"));
  WriteTinyWad(dir.File("y.wad"));
  const test::RunResult r = RunZyk({"x.wad", "y.wad", "z"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Option error: Two filenames has already been provided.\r\n"
                          "There is no need for a third filename: " +
                          dir.File("z.WAD") + "\r\n"),
            std::string::npos)
      << r.output;
}

// Parses the arguments against a WAD in a temporary directory.
struct Parsed {
  RunSettings settings;
  std::string output;
};

// The input WAD's name is put first, so the given arguments are read as options; the console
// writes into p.output. The opened InputWad is dropped on return. An error leaves by the RunEnd
// exception, as the range test catches.
Parsed Parse(const TempDir& dir, std::vector<std::string> args) {
  Parsed p;
  platform::Console console(&p.output);
  std::optional<wad::InputWad> wad;
  args.insert(args.begin(), dir.File("in.wad"));
  ParseCommandLine(args, p.settings, console, wad);
  return p;
}

TEST(CommandLineTest, AbbreviationsAndNumbersFillTheSettings) {
  TempDir dir;
  WriteTinyWad(dir.File("in.wad"));
  // A prefix is enough once it is unambiguous: "-n" already means -NOMAP.
  EXPECT_TRUE(Parse(dir, {"-pe"}).settings.perfect);
  EXPECT_TRUE(Parse(dir, {"-perfe"}).settings.perfect);
  EXPECT_TRUE(Parse(dir, {"-n"}).settings.noMap);
  EXPECT_TRUE(Parse(dir, {"-nom"}).settings.noMap);
  // "$10" is read as hexadecimal, so the door limit is 16, and "-1" shows that -LENGTH takes
  // negative values. Each number also sets its Given flag.
  const Parsed p = Parse(dir, {"-pr", "3", "-doo", "$10", "-distance", "99999", "-l", "-1"});
  EXPECT_EQ(p.settings.preprocessLevel, 3);
  EXPECT_TRUE(p.settings.preprocessGiven);
  EXPECT_EQ(p.settings.doorLimit, 16);
  EXPECT_TRUE(p.settings.doorGiven);
  EXPECT_EQ(p.settings.maxDistance, 99999);
  EXPECT_TRUE(p.settings.distanceGiven);
  EXPECT_EQ(p.settings.lengthLimit, -1);
  EXPECT_TRUE(p.settings.lengthGiven);
  const Parsed h = Parse(dir, {"-h", "-hexen"});
  EXPECT_TRUE(h.settings.hexenGiven);
  // "-h" is taken as -HEXEN here. Both options print the HEXEN notice, and each notice holds one
  // '!', hence two.
  EXPECT_EQ(std::count(h.output.begin(), h.output.end(), '!'), 2);
  // Level options are kept in the order given; -q and -a set quiet and allLevels.
  const Parsed levels = Parse(dir, {"-map07", "-q", "-e2m3", "-a"});
  ASSERT_EQ(levels.settings.levelNames.size(), 2u);
  EXPECT_EQ(wad::LumpNameText(levels.settings.levelNames[0]), "MAP07");
  EXPECT_EQ(wad::LumpNameText(levels.settings.levelNames[1]), "E2M3");
  EXPECT_TRUE(levels.settings.quiet);
  EXPECT_TRUE(levels.settings.allLevels);
  // Without an output name the input is written.
  EXPECT_EQ(p.settings.outputName, p.settings.inputName);
  // No separate output is made when the output is the input file itself.
  EXPECT_FALSE(p.settings.separateOutput);
}

// 256 and -1 lie outside 0..255, and 40000 and -40000 lie outside -32768..32767.
TEST(CommandLineTest, NumbersOutsideTheirFieldAreRejected) {
  TempDir dir;
  WriteTinyWad(dir.File("in.wad"));
  for (const auto& args :
       {std::vector<std::string>{"-pr", "256"}, std::vector<std::string>{"-pr", "-1"},
        std::vector<std::string>{"-door", "40000"},
        std::vector<std::string>{"-length", "-40000"}}) {
    // ParseCommandLine throws RunEnd instead of exiting, so its status and text can be checked.
    // Reaching ADD_FAILURE means the value was accepted.
    try {
      Parse(dir, args);
      ADD_FAILURE() << args[0] << " " << args[1];
    } catch (const RunEnd& end) {
      EXPECT_EQ(end.status(), ExitStatus::kFailure);
      EXPECT_NE(end.text().find("Value out of range for"), std::string::npos);
    }
  }
}

// The found name takes the file's own spelling on disk, as an absolute path under dir with "./"
// and ".." resolved; a name without an extension gets one.
TEST(CommandLineTest, FileNamesAreFoundWithoutRegardToCase) {
  TempDir dir;
  WriteTinyWad(dir.File("mywad.wad"));
  mkdir(dir.File("maps").c_str(), 0755);
  WriteTinyWad(dir.File("maps/e1.wad"));
  platform::Console console(nullptr);
  for (const auto& [arg, expected] :
       std::vector<std::pair<std::string, std::string>>{{"mywad", "mywad.wad"},
                                                        {"MYWAD.WAD", "mywad.wad"},
                                                        {"maps/E1.WAD", "maps/e1.wad"},
                                                        {"./maps/../maps/e1.wad", "maps/e1.wad"}}) {
    std::string out;
    platform::Console capture(&out);
    RunSettings settings;
    std::optional<wad::InputWad> wad;
    // ParseCommandLine resolves names against the working directory, so it is switched to dir for
    // the call and switched back afterwards.
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    ParseCommandLine({arg}, settings, capture, wad);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(settings.inputName, dir.File(expected)) << arg;
  }
}

// A missing output name gets ".WAD" added and is created, empty, while the command line is parsed.
TEST(CommandLineTest, OutputFileIsCreatedEmptyWhenMissing) {
  TempDir dir;
  WriteTinyWad(dir.File("in.wad"));
  const Parsed p = Parse(dir, {dir.File("out")});
  EXPECT_EQ(p.settings.outputName, dir.File("out.WAD"));
  EXPECT_TRUE(p.settings.separateOutput);
  struct stat st {};
  ASSERT_EQ(stat(dir.File("out.WAD").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
  // The same file under another spelling is not a separate output.
  EXPECT_FALSE(Parse(dir, {dir.path() + "/./in.wad"}).settings.separateOutput);

  // An output in a directory that does not exist cannot be created, and the run fails with status
  // 1.
  const test::RunResult r = RunZyk({"in.wad", "nodir/out.wad"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Unable to create output file: " + dir.File("nodir/out.wad") + "\r\n"),
            std::string::npos)
      << r.output;
}

TEST(CommandLineTest, LevelsThatAreNotThereAreNamedWithTheLevelsThatAre) {
  TempDir dir;
  WriteTinyWad(dir.File("in.wad"));
  // Every level is looked for before any work: the second one ends the run.
  const test::RunResult r = RunZyk({"in.wad", "-map01", "-map99", "-nomap"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.output.ends_with(
      Crlf({"Directory entry: MAP99 was not found", "in file: " + dir.File("in.wad"),
            "The levels in this file: MAP01"})))
      << r.output;
  // A WAD whose only lump is DEMO1 has no level marker at all.
  test::WadBuilder empty;
  empty.AddLump("DEMO1", {});
  empty.Write(dir.File("empty.wad"));
  const test::RunResult e = RunZyk({"empty.wad", "-nomap"}, dir.path());
  EXPECT_EQ(e.status, 1);
  EXPECT_TRUE(e.output.ends_with(
      Crlf({"Error: " + dir.File("empty.wad") + " holds no level (no ExMy or MAPxy marker)."})))
      << e.output;
}

TEST(CommandLineTest, FileNameSlips) {
  TempDir dir;
  mkdir(dir.File("maps.d").c_str(), 0755);
  WriteTinyWad(dir.File("maps.d/e1.wad"));
  // A dot in a directory name is no extension: ".WAD" is still appended.
  RunSettings settings;
  std::string out;
  platform::Console console(&out);
  std::optional<wad::InputWad> wad;
  ParseCommandLine({dir.File("maps.d/e1")}, settings, console, wad);
  EXPECT_EQ(settings.inputName, dir.File("maps.d/e1.wad"));
  // A second file name that is a level name is a forgotten dash.
  for (const char* level : {"map01", "E1M1", "MAP32"}) {
    const test::RunResult r = RunZyk({"maps.d/e1.wad", level}, dir.path());
    EXPECT_EQ(r.status, 1) << level;
    EXPECT_TRUE(r.output.ends_with(
        Crlf({std::string("Error: ") + level + " names a level, not an output file.",
              std::string("To process that level, give the option -") + level + "."})))
        << r.output;
    // The refused name must not have been created as an output file with ".WAD" added.
    EXPECT_FALSE(std::filesystem::exists(dir.File(std::string(level) + ".WAD"))) << level;
  }
}

}  // namespace
}  // namespace zyk::driver
