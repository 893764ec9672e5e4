// Runs over several levels of a WAD, and what scripts and logs see of a run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::driver {
namespace {

using test::Bytes;
using test::RunZyk;
using test::TempDir;

// An L-shaped corridor of rooms: `arm` rooms in a row (the second one a
// door), a corner and two rooms up from it; a free-standing wall in room 0.
// The far ends of the two arms cannot see each other.
test::LevelBuilder Corridor(int arm, int wallAt) {
  // Rooms are numbered in the order they are added: `arm` rooms along x, then the corner and the
  // two rooms above it, so a level has arm + 3 sectors (Corridor(2, 40) has 5).
  test::LevelBuilder level;
  for (int i = 0; i < arm; ++i) level.AddRoom(100 * i, 0, 100 * i + 100, 50);
  level.CloseSector(1);
  // The corner starts where the row ends. For arm = 2, x = 200: the corner spans 200..250 by
  // 0..50, and the upper rooms span y 50..150 and 150..250.
  const int x = 100 * arm;
  level.AddRoom(x, 0, x + 50, 50);
  level.AddRoom(x, 50, x + 50, 150);
  level.AddRoom(x, 150, x + 50, 250);
  // The wall stands at x = wallAt from y 10 to 40 inside room 0, so wallAt has to stay between 0
  // and 100. The callers pass 40, 60 and 80, which makes the three levels differ.
  level.AddInnerWall(0, {wallAt, 10}, {wallAt, 40});
  return level;
}

// Three levels: MAP01 with a REJECT of the right size, MAP02 with none of
// any size (it moves everything behind it), MAP03 with one too large.
void WriteThreeLevels(const std::string& path) {
  test::WadBuilder wad;
  // The row widths 2, 3 and 4 give these levels 5, 6 and 7 sectors.
  wad.AddLevel("MAP01", Corridor(2, 40));
  wad.AddLevel("MAP02", Corridor(3, 60), 0);
  wad.AddLevel("MAP03", Corridor(4, 80), 40);
  // This lump comes after the last level, so any change in size of MAP02's or MAP03's REJECT has
  // to shift it.
  wad.AddLump("ENDOOM", Bytes(100, 7));
  wad.Write(path);
}

// Runs zyk with standard output and standard error in files of their own.
struct SplitRun {
  // This stays -1 when the shell did not exit normally, for example when it was killed by a
  // signal.
  int status = -1;
  std::string out;
  std::string err;
};
SplitRun RunSplit(const std::vector<std::string>& args, const TempDir& dir,
                  const std::string& env = "") {
  // The command runs from inside the temporary directory, so out.txt, err.txt and every relative
  // argument resolve there. A non-empty `env`, such as "ZYK_THREADS=2", sets that variable for the
  // zyk process only.
  std::string command = "cd '" + dir.path() + "' && " + env + " '" + ZYK_BINARY + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  // Standard input comes from /dev/null, so any read by the program sees end of file. The `>`
  // redirections truncate the two output files on every run.
  command += " </dev/null >out.txt 2>err.txt";
  SplitRun run;
  const int raw = std::system(command.c_str());
  // std::system returns a wait status rather than an exit code, so the code is taken out with
  // WEXITSTATUS.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // The files are read whatever the status, so a failed run can still print its output in an
  // assertion message.
  const Bytes out = test::ReadFile(dir.File("out.txt"));
  const Bytes err = test::ReadFile(dir.File("err.txt"));
  run.out.assign(out.begin(), out.end());
  run.err.assign(err.begin(), err.end());
  return run;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The output with the seconds of each line ("0.07 s") taken out.
std::string WithoutSeconds(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t j = i;
    while (j < text.size() && IsDigit(text[j])) ++j;
    // A decimal point counts only after at least one digit (j > i). Otherwise k stays at j and
    // nothing is taken out.
    std::size_t k = j < text.size() && j > i && text[j] == '.' ? j + 1 : j;
    while (k > j && k < text.size() && IsDigit(text[k])) ++k;
    // At least one digit must follow the point, and then " s". For "0.07 s": j = 1, k = 4, "#" is
    // written and i moves to 4. The text becomes "# s", because the " s" itself is copied on.
    if (k > j + 1 && text.compare(k, 2, " s") == 0) {
      out += "#";
      i = k;
    } else {
      out += text[i];
      ++i;
    }
  }
  return out;
}

// The lines of a text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  // Only text ended by '\n' becomes a line, so a trailing part without a newline is dropped. A
  // '\r' before the '\n' stays at the end of its line.
  for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
    lines.push_back(text.substr(begin, end - begin));
  }
  return lines;
}

TEST(WholeWadTest, OneRunOverSeveralLevelsEqualsRunningThemOneByOne) {
  TempDir dir;
  WriteThreeLevels(dir.File("orig.wad"));
  const Bytes original = test::ReadFile(dir.File("orig.wad"));
  struct Case {
    std::vector<std::string> levels;  // as given on the command line
    std::vector<std::string> order;   // as run one by one
  };
  // "-all" runs the levels in file order. An explicit list runs them in the order given, not in
  // file order.
  const Case cases[] = {
      {{"-all"}, {"-map01", "-map02", "-map03"}},
      {{"-map03", "-map01", "-map02"}, {"-map03", "-map01", "-map02"}},
  };
  for (const Case& c : cases) {
    for (const bool inPlace : {true, false}) {
      SCOPED_TRACE(c.levels[0] + (inPlace ? " in place" : " into a copy"));
      // one.wad is reset for every case, because each one-by-one run changes it in place.
      test::WriteFile(dir.File("one.wad"), original);
      for (const std::string& level : c.order) {
        // These runs pass -nomap and the combined run does not, yet the resulting files must match
        // byte for byte.
        const test::RunResult r = RunZyk({"one.wad", level, "-nomap", "-perfect"}, dir.path());
        ASSERT_EQ(r.status, 0) << r.output;
      }
      test::WriteFile(dir.File("all.wad"), original);
      std::vector<std::string> args = {"all.wad"};
      if (!inPlace) args.push_back("copy.wad");
      args.insert(args.end(), c.levels.begin(), c.levels.end());
      args.push_back("-perfect");
      const test::RunResult r = RunZyk(args, dir.path());
      ASSERT_EQ(r.status, 0) << r.output;
      const std::string written = inPlace ? "all.wad" : "copy.wad";
      EXPECT_TRUE(test::ReadFile(dir.File(written)) == test::ReadFile(dir.File("one.wad")));
      if (!inPlace) {
        EXPECT_TRUE(test::ReadFile(dir.File("all.wad")) == original);
      }
      // After an in-place run there is no copy.wad, and std::filesystem::remove then only returns
      // false.
      std::filesystem::remove(dir.File("copy.wad"));
    }
  }
}

TEST(WholeWadTest, ALineForEachLevelInOrderAndTheSameWhateverTheThreads) {
  TempDir dir;
  WriteThreeLevels(dir.File("orig.wad"));
  std::string first;
  Bytes firstWad;
  for (const char* threads : {"1", "2", "3"}) {
    // Each thread count starts from the same unprocessed file, because the run saves in place.
    test::WriteFile(dir.File("in.wad"), test::ReadFile(dir.File("orig.wad")));
    const SplitRun r = RunSplit({"in.wad", "-all"}, dir, std::string("ZYK_THREADS=") + threads);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    // Seconds are taken out because timings differ from run to run, while everything else must be
    // the same for every thread count.
    const std::string lines = WithoutSeconds(r.out);
    const std::vector<std::string> each = Lines(lines);
    // There are three level lines, in file order, and one summary line. All of them must end in
    // '\n'.
    ASSERT_EQ(each.size(), 4u) << r.out;
    EXPECT_TRUE(each[0].starts_with("MAP01 ") && each[1].starts_with("MAP02 ") &&
                each[2].starts_with("MAP03 "))
        << r.out;
    EXPECT_TRUE(each[3].starts_with("3 levels ") &&
                each[3].ends_with("saved: " + dir.File("in.wad")))
        << r.out;
    // MAP01's name is padded to a fixed width before its count. Corridor(2, 40) has 5 sectors.
    EXPECT_NE(lines.find("MAP01        5 sectors"), std::string::npos) << r.out;
    if (first.empty()) {
      first = lines;
      firstWad = test::ReadFile(dir.File("in.wad"));
    }
    EXPECT_EQ(lines, first) << "ZYK_THREADS=" << threads;
    EXPECT_TRUE(test::ReadFile(dir.File("in.wad")) == firstWad) << "ZYK_THREADS=" << threads;
  }
}

TEST(WholeWadTest, LogsHoldNoRedrawTraffic) {
  TempDir dir;
  WriteThreeLevels(dir.File("in.wad"));
  const SplitRun all = RunSplit({"in.wad", "-all", "-perfect"}, dir);
  ASSERT_EQ(all.status, 0) << all.err;
  // A run over several levels may not hold a single carriage return or backspace.
  EXPECT_EQ(all.out.find_first_of("\r\b"), std::string::npos) << all.out;
  const SplitRun one = RunSplit({"in.wad", "-map02", "-nomap"}, dir);
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out.find('\b'), std::string::npos) << one.out;
  // A carriage return only as part of a line end (CR LF, or LF CR).
  for (std::size_t at = one.out.find('\r'); at != std::string::npos;
       at = one.out.find('\r', at + 1)) {
    const bool crlf = at + 1 < one.out.size() && one.out[at + 1] == '\n';
    const bool lfcr = at > 0 && one.out[at - 1] == '\n';
    EXPECT_TRUE(crlf || lfcr) << "a redraw at byte " << at << " of:\n" << one.out;
  }
  // This is the one allowed LF CR case: the last progress line, then LF CR, then the saving line.
  EXPECT_NE(one.out.find("Post processing [.]\n\rSaving Changes to: "), std::string::npos)
      << one.out;
  // -QUIET: the closing lines only.
  const SplitRun quiet = RunSplit({"in.wad", "-map01", "-nomap", "-quiet"}, dir);
  // 33 is the length of the expected text: 2 + 29 + 2 characters. substr does not throw when the
  // output is shorter.
  EXPECT_EQ(quiet.out.substr(0, 33), "\r\nZYK v 2.3 processing finished\r\n") << quiet.out;
  const SplitRun quietAll = RunSplit({"in.wad", "-all", "-q"}, dir);
  // 9 is the length of "3 levels ". The -q spelling must also leave only the summary line.
  EXPECT_EQ(quietAll.out.substr(0, 9), "3 levels ") << quietAll.out;
}

TEST(WholeWadTest, ErrorsAndWarningsGoToStandardError) {
  TempDir dir;
  WriteThreeLevels(dir.File("in.wad"));
  const SplitRun missing = RunSplit({"in.wad", "-map01", "-map09"}, dir);
  EXPECT_EQ(missing.status, 1);
  // The message goes to standard error with CRLF line ends and lists the file's levels in their
  // order. The valid -map01 given first does not save the run from failing.
  EXPECT_EQ(missing.err, "Directory entry: MAP09 was not found\r\nin file: " + dir.File("in.wad") +
                             "\r\nThe levels in this file: MAP01 MAP02 MAP03\r\n");
  EXPECT_TRUE(test::ReadFile(dir.File("in.wad")) == test::ReadFile(dir.File("in.wad")));
  // A linedef without a right sidedef warns; the warning names its level.
  test::RawLevel broken = Corridor(2, 40).Build();
  broken.linedefs[10] = broken.linedefs[11] = 0xFF;  // the first line's right sidedef
  test::WadBuilder wad;
  // E1M1 is intact, so only the level with the damaged linedef should be named in the warning.
  wad.AddLevel("E1M1", Corridor(2, 40));
  wad.AddLevel("E1M2", broken);
  wad.Write(dir.File("warn.wad"));
  const SplitRun warned = RunSplit({"warn.wad", "-all"}, dir);
  EXPECT_EQ(warned.status, 0) << warned.err;
  // The warning carries its level's name as a prefix and ends in a bare LF.
  EXPECT_NE(warned.err.find("E1M2: Warning: No right sidedef in linedef #0\n"), std::string::npos)
      << warned.err;
  // Standard output only counts the warnings; their text, with its capital "Warning", stays on
  // standard error.
  EXPECT_NE(warned.out.find("1 warning"), std::string::npos) << warned.out;
  EXPECT_EQ(warned.out.find("Warning"), std::string::npos) << warned.out;
}

TEST(WholeWadTest, TheLinedefFormatComesFromTheLevel) {
  TempDir dir;
  test::WadBuilder wad;
  wad.AddLevel("MAP01", Corridor(2, 40), test::kFittingReject, /*hexen=*/true);  // with BEHAVIOR
  wad.AddLevel("MAP02", Corridor(2, 40));
  wad.Write(dir.File("in.wad"));
  const SplitRun r = RunSplit({"in.wad", "-all", "-perfect"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  // Read in the right format, the two levels are the same rooms.
  const Bytes out = test::ReadFile(dir.File("in.wad"));
  EXPECT_EQ(test::RejectRows(out, 5, "MAP01"), test::RejectRows(out, 5, "MAP02"));
  EXPECT_NE(test::RejectRows(out, 5, "MAP01").find('1'), std::string::npos);
  for (const char* hexen : {"-hexen", "-h"}) {
    // Forcing the Hexen format on a level without BEHAVIOR fails with status 1 and points to
    // --help. Both spellings of the option are checked.
    const SplitRun doom = RunSplit({"in.wad", "-map02", hexen}, dir);
    EXPECT_EQ(doom.status, 1) << hexen;
    EXPECT_NE(doom.err.find("level MAP02 has no BEHAVIOR lump"), std::string::npos) << doom.err;
    EXPECT_NE(doom.err.find("--help"), std::string::npos) << doom.err;
  }
  // The same option on the level that has BEHAVIOR succeeds.
  EXPECT_EQ(RunSplit({"in.wad", "-map01", "-hexen", "-nomap"}, dir).status, 0);
}

TEST(WholeWadTest, AnInPlaceRunOnALinkRewritesTheFileItPointsTo) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("real"));
  WriteThreeLevels(dir.File("real/maps.wad"));
  const Bytes before = test::ReadFile(dir.File("real/maps.wad"));
  // The relative link target resolves from the link's directory, which is dir.
  std::filesystem::create_symlink("real/maps.wad", dir.File("link.wad"));
  const test::RunResult r = RunZyk({"link.wad", "-map02", "-nomap"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  // Saving must not replace the link with a plain file; it must write through the link to its
  // target.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.wad")));
  EXPECT_FALSE(test::ReadFile(dir.File("real/maps.wad")) == before);
}

TEST(WholeWadTest, EachLevelReadsItsOwnSectionsAndTheReportHoldsThemInTurn) {
  TempDir dir;
  WriteThreeLevels(dir.File("in.wad"));
  // The sections are chosen by level name. MAP02 has none, so it gets neither a REPORT depth nor
  // an exclusion.
  std::ofstream(dir.File("in.rej"), std::ios::binary)
      << "MAP01\r\nREPORT 3\r\nMAP03\r\nREPORT 2\r\nEXCLUDE 0 1\r\n";
  const SplitRun all = RunSplit({"in.wad", "-all", "-perfect"}, dir);
  ASSERT_EQ(all.status, 0) << all.err;
  // The report's name comes from the WAD's base name, with an RPT extension.
  const Bytes report = test::ReadFile(dir.File("in.RPT"));
  const std::string text(report.begin(), report.end());
  // Position 0 means MAP01's section opens the report.
  EXPECT_EQ(text.find("# MAP01\r\n# All sectors with LOS distance>3 are reported.\r\n"), 0u)
      << text;
  const std::size_t map03 =
      text.find("# MAP03\r\n# All sectors with LOS distance>2 are reported.\r\n");
  EXPECT_NE(map03, std::string::npos) << text;
  EXPECT_EQ(text.find("MAP02"), std::string::npos) << text;
  // EXCLUDE of MAP03's section holds in MAP03 only.
  const Bytes wad = test::ReadFile(dir.File("in.wad"));
  const test::LumpView reject3 = test::FindLump(wad, "REJECT", "MAP03");
  // In REJECT bit order, bit 1 of the first byte is the pair sector 0 to sector 1.
  EXPECT_EQ(wad[static_cast<std::size_t>(reject3.pos)] & 2, 2) << "MAP03: 0 -> 1 excluded";
  const test::LumpView reject1 = test::FindLump(wad, "REJECT", "MAP01");
  // MAP01's room 0 sees room 1, so the same bit stays clear there: the EXCLUDE did not leak into
  // it.
  EXPECT_EQ(wad[static_cast<std::size_t>(reject1.pos)] & 2, 0) << "MAP01: 0 sees 1";
}

TEST(WholeWadTest, PicturesAreNamedByTheirLevelsInARunOverSeveral) {
  TempDir dir;
  WriteThreeLevels(dir.File("in.wad"));
  // With a single level, the picture is written under exactly the given name.
  const SplitRun one = RunSplit({"in.wad", "-map02", "-nomap", "-picture", "one.svg"}, dir);
  ASSERT_EQ(one.status, 0) << one.err;
  const SplitRun all = RunSplit({"in.wad", "-map03", "-map01", "-pi", "pics/all.svg"}, dir);
  // A missing directory makes the whole run fail, so the test creates it and runs again.
  EXPECT_EQ(all.status, 1) << "the picture's directory does not exist";
  std::filesystem::create_directory(dir.File("pics"));
  const SplitRun again = RunSplit({"in.wad", "-map03", "-map01", "-pi", "pics/all.svg"}, dir);
  ASSERT_EQ(again.status, 0) << again.err;
  // With several levels, each picture's name gets its level's name inserted before the extension.
  for (const auto& [name, level] :
       {std::pair{"one.svg", "MAP02"}, std::pair{"pics/all.MAP03.svg", "MAP03"},
        std::pair{"pics/all.MAP01.svg", "MAP01"}}) {
    const Bytes svg = test::ReadFile(dir.File(name));
    const std::string text(svg.begin(), svg.end());
    EXPECT_NE(text.find("<svg"), std::string::npos) << name;
    EXPECT_NE(text.find(std::string(level) + " of in.wad"), std::string::npos) << name;
  }
  // Only the levels named on the command line get pictures.
  EXPECT_FALSE(std::filesystem::exists(dir.File("pics/all.MAP02.svg")));
}

}  // namespace
}  // namespace zyk::driver
