// Crafted bad WADs and bad file names: each stops the run with a clear message
// and status 1 and leaves every file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/level_loader.h"
#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::wad {
namespace {

using test::Bytes;
using test::RawLevel;
using test::RunZyk;
using test::TempDir;

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Level MAP01 of two rooms joined by an opening, its lumps changed by
// `patch`, with a REJECT right for the two rooms.
Bytes TwoRooms(const std::function<void(RawLevel&)>& patch) {
  RawLevel lumps = test::RowOfRooms(2).Build();
  patch(lumps);
  test::WadBuilder wad;
  wad.AddLevel("MAP01", lumps, 1);
  return wad.Build();
}

TEST(HostileWadTest, NumbersBeyondTheFileEndTheRunWithAMessage) {
  TempDir dir;
  const std::string path = dir.File("bad.wad");
  struct Case {
    const char* name;
    Bytes bytes;
    std::string message;
  };
  const Case cases[] = {
      {"vertex beyond the file", TwoRooms([](RawLevel& l) { l.AddLinedef(0, 0xFFFE, 1, 0); }),
       "Error: vertex 65534 of level MAP01 (lump VERTEXES) lies beyond the end of the file " +
           path + ".\r\n"},
      {"sidedef beyond the file", TwoRooms([](RawLevel& l) { l.AddLinedef(0, 1, 1, 40000); }),
       "Error: sidedef 40000 of level MAP01 (lump SIDEDEFS) lies beyond the end of the file " +
           path + ".\r\n"},
      {"left sidedef beyond the file",
       TwoRooms([](RawLevel& l) { l.AddLinedef(0, 1, 4, 0, 0xFFFE); }),
       "Error: sidedef 65534 of level MAP01 (lump SIDEDEFS) lies beyond the end of the file " +
           path + ".\r\n"},
      {"more sectors than sector numbers can name",
       TwoRooms([](RawLevel& l) { l.sectors.resize(26 * 32768, 0); }),
       "Error: level MAP01 has 32768 sectors; at most 32767 are supported.\r\n"},
  };
  for (const Case& c : cases) {
    test::WriteFile(path, c.bytes);
    const test::RunResult r = RunZyk({"bad.wad", "-nomap"}, dir.path());
    EXPECT_EQ(r.status, 1) << c.name << "\n" << r.output;
    EXPECT_TRUE(Contains(r.output, c.message)) << c.name << "\n" << r.output;
    EXPECT_EQ(test::ReadFile(path), c.bytes) << c.name;
  }
}

TEST(HostileWadTest, NumbersBeyondTheirLumpsReadWhatTheFileHoldsThere) {
  TempDir dir;
  int vertexCount = 0;
  int sidedefCount = 0;
  // A wall in room 0 from vertex 0 to the first vertex beyond VERTEXES, and
  // a wall whose sidedef is the first beyond SIDEDEFS.
  const Bytes image = TwoRooms([&](RawLevel& l) {
    vertexCount = l.VertexCount();
    sidedefCount = l.SidedefCount();
    l.AddLinedef(0, vertexCount, 1, 0);
    l.AddLinedef(0, 1, 1, sidedefCount);
  });
  test::WriteFile(dir.File("in.wad"), image);

  // The vertex beyond the lump is read from the lump behind it: SECTORS
  // (sector 0: floor 0, ceiling 128); the sidedef's sector number from the
  // lumps behind SIDEDEFS, 28 bytes past its end.
  const test::OpenLevel level(image);
  const LevelReader& reader = level.reader();
  const wad::VertexRecord beyond = reader.Vertex(static_cast<std::uint16_t>(vertexCount));
  EXPECT_EQ(beyond.x, 0);
  EXPECT_EQ(beyond.y, 128);
  const std::int32_t vertexes = level.wad().lumps().vertexes.pos;
  const std::int32_t sidedefs = level.wad().lumps().sidedefs.pos;
  const std::size_t at = static_cast<std::size_t>(sidedefs) + 30 * sidedefCount + 28;
  ASSERT_GE(at, static_cast<std::size_t>(vertexes));
  EXPECT_EQ(reader.SidedefSector(static_cast<std::uint16_t>(sidedefCount)),
            static_cast<std::int16_t>(image[at] | image[at + 1] << 8));

  // The whole run goes to the end and writes the table.
  const test::RunResult r = RunZyk({"in.wad", "-nomap"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, "Number of 1's set in the reject map")) << r.output;
}

TEST(HostileWadTest, DirectoriesDevicesAndPipesAreRefused) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("folder.wad"));
  std::filesystem::create_symlink("/dev/zero", dir.File("zero.wad"));
  std::filesystem::create_symlink("/dev/null", dir.File("null.wad"));
  ASSERT_EQ(mkfifo(dir.File("pipe.wad").c_str(), 0644), 0);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"folder.wad"},
       "Unable to open for reading the file: " + dir.File("folder.wad") +
           "\r\n(Is a directory)\r\n"},
      {{"zero.wad"},
       "Unable to open for reading the file: " + dir.File("zero.wad") + "\r\n(No such device)\r\n"},
      {{"null.wad"},
       "Unable to open for reading the file: " + dir.File("null.wad") + "\r\n(No such device)\r\n"},
      // Opening a FIFO must not wait for a writer that never comes.
      {{"pipe.wad"},
       "Unable to open for reading the file: " + dir.File("pipe.wad") + "\r\n(No such device)\r\n"},
      // A name without an extension gets ".WAD", as for every input name.
      {{"/dev/null"}, "Can't find file: /dev/null.WAD\r\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("-nomap");
    const test::RunResult r = RunZyk(args, dir.path());
    EXPECT_EQ(r.status, 1) << c.args[0] << "\n" << r.output;
    EXPECT_TRUE(Contains(r.output, c.message)) << c.args[0] << "\n" << r.output;
  }
}

TEST(HostileWadTest, OutputInADirectoryThatDoesNotExist) {
  TempDir dir;
  const Bytes good = TwoRooms([](RawLevel&) {});
  test::WriteFile(dir.File("in.wad"), good);
  const test::RunResult r = RunZyk({"in.wad", "nowhere/out.wad", "-nomap"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(Contains(r.output, "Unable to create output file: " + dir.File("nowhere/out.wad") +
                                     "\r\n(No such file or directory)\r\n"))
      << r.output;
  EXPECT_EQ(test::ReadFile(dir.File("in.wad")), good);
  EXPECT_FALSE(std::filesystem::exists(dir.File("nowhere")));
}

// Runs zyk as a user without the right to write `dir`/locked: as root the
// permission bits would not stop the program, so root runs it as nobody.
test::RunResult RunWithoutWriteRight(const std::vector<std::string>& args, const std::string& cwd) {
  if (geteuid() != 0) return RunZyk(args, cwd);
  return test::RunZykAsUser(args, cwd, 65534);
}

TEST(HostileWadTest, ReadOnlyDirectoryIsRefusedBeforeAnyWork) {
  TempDir dir;
  const Bytes good = TwoRooms([](RawLevel&) {});
  const std::string locked = dir.File("locked");
  std::filesystem::create_directory(locked);
  test::WriteFile(locked + "/in.wad", good);
  test::WriteFile(locked + "/old.wad", Bytes(100, 7));
  chmod((locked + "/in.wad").c_str(), 0666);
  chmod((locked + "/old.wad").c_str(), 0666);
  chmod(dir.path().c_str(), 0755);
  chmod(locked.c_str(), 0555);

  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {"new output file",
       {"locked/in.wad", "locked/out.wad", "-nomap"},
       "Unable to create output file: " + locked + "/out.wad\r\n(Permission denied)\r\n"},
      {"existing output file",
       {"locked/in.wad", "locked/old.wad", "-nomap"},
       "Error: unable to write " + locked +
           "/old.wad: its directory cannot be written (Permission denied).\r\n"},
      {"in place",
       {"locked/in.wad", "-nomap"},
       "Error: unable to write " + locked +
           "/in.wad: its directory cannot be written (Permission denied).\r\n"},
  };
  for (const Case& c : cases) {
    const test::RunResult r = RunWithoutWriteRight(c.args, dir.path());
    if (r.status == 126 || r.status == 127) {
      GTEST_SKIP() << "zyk cannot be run as user nobody here (its build directory is not open "
                      "to other users), so a read-only directory cannot be shown as root";
    }
    EXPECT_EQ(r.status, 1) << c.name << "\n" << r.output;
    EXPECT_TRUE(Contains(r.output, c.message)) << c.name << "\n" << r.output;
    EXPECT_FALSE(Contains(r.output, "initializing")) << c.name << ": refused only after work";
    EXPECT_EQ(test::ReadFile(locked + "/in.wad"), good) << c.name;
    EXPECT_EQ(test::ReadFile(locked + "/old.wad"), Bytes(100, 7)) << c.name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked),
                            std::filesystem::directory_iterator()),
              2)
        << c.name;
  }
}

}  // namespace
}  // namespace zyk::wad
