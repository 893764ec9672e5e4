// Whole runs with hostile option files: bad tokens, huge numbers, binary
// junk and NUL bytes stop the run with a clear message and status 1 and
// leave the WAD alone; option "files" that are pipes or directories are
// passed over, and a report "file" that is a pipe ends the run, without
// waiting.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::options {
namespace {

using zyk::test::Bytes;
using zyk::test::RunZyk;
using zyk::test::TempDir;

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// LEVEL.WAD: level MAP01, a row of four rooms (sectors 0 to 3); 13 linedefs.
Bytes FourRooms() { return zyk::test::OneLevelWad(zyk::test::RowOfRooms(4)); }

std::string Range(int line) {
  return "Range error in line " + std::to_string(line) +
         " of the option file.\r\nNumber too high.\r\nA linedef number can at most be 12,\r\n"
         "and the highest possible sector in this wad is 3\r\n";
}

std::string Syntax(int line) {
  return "Syntax error in option file line " + std::to_string(line) + ".\r\n";
}

TEST(HostileOptionsTest, BadFilesEndTheRunAndLeaveTheWadAlone) {
  TempDir dir;
  const Bytes wad = FourRooms();
  const std::string rej = dir.File("LEVEL.REJ");
  auto error = [&](int line, const std::string& message) {
    return "Error in option file " + rej + ", line " + std::to_string(line) + ": " + message +
           "\r\n";
  };
  auto notANumber = [&](const std::string& token, const std::string& command) {
    return error(1, "\"" + token + "\" is not a number (" + command +
                        " wants a decimal or $hexadecimal integer of 32 bits).");
  };
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      // Values that are no numbers.
      {"letters for a value", "DOORS x7\r\n", notANumber("x7", "DOORS")},
      {"a sign alone", "LENGTH -\r\n", notANumber("-", "LENGTH")},
      {"bad hexadecimal digit", "DISTANCE $12G\r\n", notANumber("$12G", "DISTANCE")},
      {"keyword run on into its value", "GROUPS 1 2\r\n", notANumber("S", "GROUP")},
      // Numbers too large for 32 bits, or for their field.
      {"decimal beyond 32 bits", "DISTANCE 99999999999\r\n", notANumber("99999999999", "DISTANCE")},
      {"hexadecimal beyond 32 bits", "DISTANCE $100000000\r\n",
       notANumber("$100000000", "DISTANCE")},
      {"beyond 16 bits", "DOORS 32768\r\n",
       error(1, "32768 is out of range for DOORS (-32768 to 32767).")},
      {"below 16 bits", "REPORT -32769\r\n",
       error(1, "-32769 is out of range for REPORT (-32768 to 32767).")},
      {"beyond a byte", "PREPROCESS 256\r\n",
       error(1, "256 is out of range for PREPROCESS (0 to 255).")},
      {"negative byte", "PREPROCESS -1\r\n",
       error(1, "-1 is out of range for PREPROCESS (0 to 255).")},
      {"huge list number", "\r\nNODOORS 1 99999999999999999999999\r\n", Range(2)},
      {"huge GROUP target", "GROUP 2147483647 1\r\n", Range(1)},
      // BLOCK's linedef numbers are not compared with the count: this one
      // lies beyond the end of the WAD.
      {"huge linedef", "BLOCK 2147483647 1\r\n",
       "Error: linedef 2147483647 of level MAP01 (lump LINEDEFS) lies beyond the end of the file " +
           dir.File("LEVEL.WAD") + ".\r\n"},
      // Bytes of other kinds of files.
      {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), Syntax(1)},
      {"UTF-16 text", std::string("\xff\xfeN\0O\0M\0", 8), Syntax(1)},
      {"high bytes after a keyword", "NOMAP\xe9\xff\r\n", Syntax(1)},
      // NUL bytes: never the end of the text.
      {"NUL first", std::string("\0NOMAP\r\n", 8), Syntax(1)},
      {"NUL after a keyword", std::string("NOMAP\0\r\n", 8), Syntax(1)},
      {"NUL inside a keyword", std::string("NO\0MAP\r\n", 8), Syntax(1)},
      {"NUL inside a comment, error behind it", std::string("# a\0b\r\nPERFECT\r\nZ\r\n", 19),
       Syntax(3)},
  };
  for (const Case& c : cases) {
    test::WriteFile(dir.File("LEVEL.WAD"), wad);
    test::WriteFile(rej, Bytes(c.text.begin(), c.text.end()));
    const test::RunResult r = RunZyk({"LEVEL.WAD", "-nomap"}, dir.path());
    EXPECT_EQ(r.status, 1) << c.name << "\n" << r.output;
    EXPECT_TRUE(Contains(r.output, "Reading option file...\r\n" + c.message)) << c.name << "\n"
                                                                              << r.output;
    EXPECT_EQ(test::ReadFile(dir.File("LEVEL.WAD")), wad) << c.name;
  }
}

TEST(HostileOptionsTest, ABadGlobalFileIsNamedInItsReport) {
  TempDir dir;
  const Bytes wad = FourRooms();
  test::WriteFile(dir.File("LEVEL.WAD"), wad);
  std::filesystem::create_directory(dir.File("cfg"));
  const std::string text = "NOMAP\r\nDISTANCE 1e5\r\n";
  test::WriteFile(dir.File("cfg/zyk.cfg"), Bytes(text.begin(), text.end()));
  const test::RunResult r = RunZyk({"LEVEL.WAD"}, dir.path(), {"ZYK=" + dir.File("cfg/")});
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(Contains(r.output, "Error in option file " + dir.File("cfg/zyk.cfg") +
                                     ", line 2: \"1e5\" is not a number"))
      << r.output;
  EXPECT_EQ(test::ReadFile(dir.File("LEVEL.WAD")), wad);
}

TEST(HostileOptionsTest, PipesAndDirectoriesAreNoOptionFiles) {
  TempDir dir;
  test::WriteFile(dir.File("LEVEL.WAD"), FourRooms());
  std::filesystem::create_directory(dir.File("cfg"));
  ASSERT_EQ(mkfifo(dir.File("LEVEL.REJ").c_str(), 0644), 0);
  std::filesystem::create_directory(dir.File("cfg/ZYK.CFG"));
  // Nothing ever writes into the pipe: reading it would wait forever.
  const test::RunResult r =
      RunZyk({"LEVEL.WAD", "-nomap"}, dir.path(), {"ZYK=" + dir.File("cfg/")});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(Contains(r.output, "Reading option file...")) << r.output;
}

TEST(HostileOptionsTest, AReportFileThatIsAPipeNoOneReadsEndsTheRun) {
  TempDir dir;
  const Bytes wad = FourRooms();
  test::WriteFile(dir.File("LEVEL.WAD"), wad);
  const std::string text = "REPORT 2\r\n";
  test::WriteFile(dir.File("LEVEL.REJ"), Bytes(text.begin(), text.end()));
  ASSERT_EQ(mkfifo(dir.File("LEVEL.RPT").c_str(), 0644), 0);
  // Opening the pipe for writing would wait for a reader forever.
  const test::RunResult r = RunZyk({"LEVEL.WAD", "-nomap"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(Contains(r.output, "Unable to create the report file: " + dir.File("LEVEL.RPT") +
                                     "\r\n(No such device or address)\r\n"))
      << r.output;
  EXPECT_EQ(test::ReadFile(dir.File("LEVEL.WAD")), wad);
}

}  // namespace
}  // namespace zyk::options
