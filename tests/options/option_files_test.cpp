// Finding ZYK.CFG and the WAD's .REJ file, and reading them in turn.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "options/options_fixture.h"

namespace zyk::options::test {
namespace {

// The string's bytes are written unchanged, so CR LF and lone LF line ends reach the reader
// exactly as each test wrote them.
void WriteText(const std::string& path, const std::string& text) {
  zyk::test::WriteFile(path, zyk::test::Bytes(text.begin(), text.end()));
}

// The fixture's level with ZYK.CFG looked for in <tmp>/cfg/ and the WAD
// taken to be <tmp>/maps/E1.WAD.
class OptionFilesTest : public ::testing::Test {
 protected:
  // Each test gets its own cfg and maps folders inside the fixture's temporary directory. The two
  // directory settings end in "/" so a file name can be appended to them directly.
  void SetUp() override {
    std::filesystem::create_directory(f_.dir().File("cfg"));
    std::filesystem::create_directory(f_.dir().File("maps"));
    f_.settings().configDir = f_.dir().File("cfg") + "/";
    f_.settings().wadDir = f_.dir().File("maps") + "/";
    f_.settings().wadBaseName = "E1";
  }

  // Works like OptionsFixture::Read, but ReadOptionFiles finds and reads both files itself. A
  // RunEnd it throws is caught and turned into an Outcome, so an error report becomes a checkable
  // value instead of a failed test.
  Outcome ReadBoth() {
    OptionContext context = f_.Context();
    Outcome outcome;
    try {
      ReadOptionFiles(context);
    } catch (const RunEnd& end) {
      outcome.ended = true;
      outcome.status = static_cast<int>(end.status());
      outcome.text = end.text();
    }
    return outcome;
  }

  std::string Global() const { return f_.dir().File("cfg") + "/zyk.cfg"; }
  std::string Own() const { return f_.dir().File("maps") + "/e1.rej"; }

  OptionsFixture f_;
};

// The files are written as zyk.cfg and e1.rej while the WAD base name is E1, so they are only
// found if lookup ignores case. DOORS 7 replaces DOORS 5 because the WAD's own file is read after
// ZYK.CFG, while DISTANCE from ZYK.CFG remains.
TEST_F(OptionFilesTest, BothFilesAreFoundWithoutRegardToCaseAndTheWadsOwnWins) {
  WriteText(Global(), "DOORS 5\r\nDISTANCE 300\r\n");
  WriteText(Own(), "DOORS 7\n");
  // Read-only files are enough: a system-wide ZYK.CFG usually is one.
  chmod(Global().c_str(), 0444);
  chmod(Own().c_str(), 0444);
  const Outcome outcome = ReadBoth();
  ASSERT_FALSE(outcome.ended) << outcome.text;
  EXPECT_EQ(f_.settings().doorLimit, 7);
  EXPECT_EQ(f_.settings().maxDistance, 300);
  EXPECT_EQ(f_.consoleText(), "Reading option file...\r\n");
}

TEST_F(OptionFilesTest, OnlyTheWadsOwnFileIsAnnounced) {
  WriteText(Global(), "NOMAP\r\n");
  ASSERT_FALSE(ReadBoth().ended);
  EXPECT_TRUE(f_.settings().noMap);
  EXPECT_EQ(f_.consoleText(), "");
}

TEST_F(OptionFilesTest, NoFilesChangeNothing) {
  // A directory with the option file's name must not be read as one; the line count staying at 1
  // shows that nothing was read.
  std::filesystem::create_directory(f_.dir().File("maps") + "/E1.REJ");  // not a file
  ASSERT_FALSE(ReadBoth().ended);
  EXPECT_EQ(f_.consoleText(), "");
  EXPECT_EQ(f_.state().lineNumber, 1);
}

TEST_F(OptionFilesTest, LineNumbersRunOnFromTheGlobalFileIntoTheWadsOwn) {
  std::string global;
  for (int i = 0; i < 10; ++i) global += i % 2 ? "# comment\n" : "\n";
  WriteText(Global(), global);
  WriteText(Own(), "TRACE 1\r\n\r\nZ\r\n");
  const Outcome outcome = ReadBoth();
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(FirstLine(outcome.text), SyntaxErrorText(13));
  EXPECT_EQ(f_.consoleText(), "Reading option file...\r\n");
}

TEST_F(OptionFilesTest, ReportsNameTheFileAsFound) {
  // The report quotes the path built by Global(), the lower-case name as found on disk, not a name
  // derived from the settings.
  WriteText(Global(), "\nDOORS many\n");
  const Outcome outcome = ReadBoth();
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.text.rfind("Error in option file " + Global() + ", line 2: ", 0), 0u)
      << outcome.text;
}

}  // namespace
}  // namespace zyk::options::test
