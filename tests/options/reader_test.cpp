// The option-file reader: keywords and their short forms, line counting,
// level sections, lists and free integers.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "options/options_fixture.h"

namespace zyk::options::test {
namespace {

using Check = std::function<void(OptionsFixture&)>;

// The text goes to Read without Crlf, so cases can end with CR LF, a lone LF or no line end at
// all. A syntaxErrorLine of 0 means reading must succeed; check then runs if it is set.
struct KeywordCase {
  std::string text;     // the whole file, as is
  int syntaxErrorLine;  // 0: read without error
  Check check;          // the effect, checked when not null
};

// For cases that only have to read without error; they show no effect the table checks.
void NoEffect(OptionsFixture&) {}

TEST(OptionReaderTest, KeywordsAreRecognisedByDecidingLettersAndTail) {
  // Builds a Check that each listed sector was merged into `into`. The list and target are
  // captured by value, so the Check stays valid after merged returns.
  const auto merged = [](std::vector<int> from, int into) {
    return [from, into](OptionsFixture& f) {
      for (const int s : from) EXPECT_EQ(f.sectors()[s].mergedInto, into) << s;
    };
  };
  const Check noMap = [](OptionsFixture& f) { EXPECT_TRUE(f.settings().noMap); };
  const Check traced2 = [](OptionsFixture& f) { EXPECT_TRUE(f.sectors()[2].trace); };
  const std::vector<KeywordCase> cases = {
      {"nomap\r\n", 0, noMap},
      {"NoMaP", 0, noMap},
      {"NOM \r\n", 0, noMap},
      {"NOM\r\n", 0, noMap},
      {"NOM\n", 0, noMap},
      // The end of the file reads as a Ctrl-Z, which cuts no keyword short.
      {"NOMA", 1, nullptr},
      {"NOMAPX\r\n", 1, nullptr},
      {"G 5 1 2\r\n", 0, merged({1, 2}, 5)},
      {"group 5 1 2\r\n", 0, merged({1, 2}, 5)},
      {"RX\r\n", 0, NoEffect},
      {"B7\r\n", 0, NoEffect},
      {"R\nT 2\n", 0, traced2},
      {"LX\r\n", 1, nullptr},
      {"DX\r\n", 1, nullptr},
      {"PX\r\n", 1, nullptr},
      {"NX\r\n", 1, nullptr},
      {"NOX\r\n", 1, nullptr},
      {"IX\r\n", 1, nullptr},
      {"INX\r\n", 1, nullptr},
      {"EY\r\n", 1, nullptr},
      {"BLX\r\n", 1, nullptr},
      {"PRX\r\n", 1, nullptr},
      {"LEX\r\n", 1, nullptr},
      {"LEFX\r\n", 1, nullptr},
      {"TRAXE 2\r\n", 1, nullptr},
      {"X\r\n", 1, nullptr},
      {"5\r\n", 1, nullptr},
      {"(\r\n", 1, nullptr},
      {",\r\n", 1, nullptr},
      {";\r\n", 1, nullptr},
      {"\x81\r\n", 1, nullptr},
      {") \t) # comment\r\n", 0, NoEffect},
      {"T 2\r\n", 0, traced2},
      {"tr\t2\r\n", 0, traced2},
      {"PE\r\n", 0, [](OptionsFixture& f) { EXPECT_TRUE(f.settings().perfect); }},
      {"PRE 7\r\n", 0, [](OptionsFixture& f) { EXPECT_EQ(f.settings().preprocessLevel, 7); }},
      {"PRO 3\r\n", 0, [](OptionsFixture& f) { EXPECT_FALSE(f.sectors()[3].mergeable); }},
      {"NOD 6\r\n", 0, [](OptionsFixture& f) { EXPECT_FALSE(f.sectors()[7 - 1].isClosed); }},
      {"NODOORS 7\r\n", 0, [](OptionsFixture& f) { EXPECT_FALSE(f.sectors()[7].isClosed); }},
      {"DI 500\r\n", 0, [](OptionsFixture& f) { EXPECT_EQ(f.settings().maxDistance, 500); }},
      {"DO 5\r\n", 0, [](OptionsFixture& f) { EXPECT_EQ(f.settings().doorLimit, 5); }},
      {"LEN 9\r\n", 0, [](OptionsFixture& f) { EXPECT_EQ(f.settings().lengthLimit, 9); }},
      {"RE 5\r\n", 0, [](OptionsFixture& f) { EXPECT_EQ(f.reportDistance(), 5); }},
      {"INC 1 2\r\n", 0, [](OptionsFixture& f) { EXPECT_FALSE(f.matrix().IsRejected(1, 2)); }},
      {"EX 1 2\r\n", 0, [](OptionsFixture& f) { EXPECT_EQ(f.forced().pairs.size(), 1u); }},
      {"S 3 4\r\n", 0, [](OptionsFixture& f) { EXPECT_EQ(f.sectors()[4].targetWindow.upper, 3); }},
      {"BLI 3 4\r\n", 0,
       [](OptionsFixture& f) { EXPECT_EQ(f.sectors()[4].sourceWindow.upper, 3); }},
      {"INV BA BLI 3 5 4\r\n", 0,
       [](OptionsFixture& f) {
         // With INVERT and BAND the two numbers 3 and 5 go into the source window as lower 3 and
         // upper 6: the higher bound is stored one above the number given.
         EXPECT_EQ(f.sectors()[4].sourceWindow.lower, 3);
         EXPECT_EQ(f.sectors()[4].sourceWindow.upper, 6);
       }},
      // GROUPS is not GROUP cut short: the S is left for the integer reader.
  };
  // Each case gets a fresh fixture, so no setting, sector flag or line count carries over from the
  // case before.
  for (const KeywordCase& c : cases) {
    SCOPED_TRACE(c.text);
    OptionsFixture f;
    const Outcome outcome = f.Read(c.text);
    // Only the first report line is compared, which holds the kind of error and its line number;
    // the rest of the text is not checked.
    if (c.syntaxErrorLine != 0) {
      EXPECT_TRUE(outcome.ended);
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(FirstLine(outcome.text), SyntaxErrorText(c.syntaxErrorLine));
      continue;
    }
    EXPECT_FALSE(outcome.ended) << outcome.text;
    if (c.check) c.check(f);
  }
}

TEST(OptionReaderTest, LeftIsRecognisedAsLeftLefAndLeftGluedToItsNumber) {
  // The forms cover the full word, the short LEF, the keyword glued straight to its digits (so the
  // digit itself must end the keyword) and lower case followed by a tab.
  for (const std::string form : {"LEFT ", "LEF ", "LEFT", "left\t"}) {
    OptionsFixture f;
    const std::int32_t line = f.Between(1);
    const Outcome outcome = f.Read(Crlf(form + std::to_string(line) + "\n"));
    ASSERT_FALSE(outcome.ended) << form << outcome.text;
    // Room 1 (on the right) lost its portal into room 2; room 2 kept its own.
    EXPECT_EQ(OptionsFixture::Count(f.sectors()[1].portals, {128, 64}, {128, 0}), 0) << form;
    EXPECT_EQ(OptionsFixture::Count(f.sectors()[2].portals, {128, 0}, {128, 64}), 1) << form;
  }
}

// GROUP is taken as soon as its letters are read, so the trailing S is left for the integer reader
// and is reported as "not a number". mergedInto still being -1 shows that nothing was merged
// before the error.
TEST(OptionReaderTest, GroupsIsNotGroupCutShort) {
  OptionsFixture f;
  const Outcome outcome = f.Read("GROUPS 5 1 2\r\n");
  EXPECT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.text.find("TEST.REJ, line 1: \"S\" is not a number"), std::string::npos)
      << outcome.text;
  EXPECT_EQ(f.sectors()[1].mergedInto, -1);
}

// Line ends count alike whether they are CR LF or a lone LF, also where a
// comment, a single-value command or a header skips to the end of its line.
TEST(OptionReaderTest, LinesAreCountedWithCrLfAndLoneLineFeeds) {
  const std::string body =
      "# a comment\n"
      "\n"
      "NOD 1\n"
      "DOORS 5 and the rest\n"
      "PERFECT # comment after a command\n"
      "  E1M1\n"
      "MAP02\n"
      "TRACE 3\n"
      "# skipped\n"
      "E1M1\n"
      "TRACE 2\n"
      "Z\n";
  // Both line-end forms must give the same count and the same effects.
  for (const bool crlf : {true, false}) {
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    OptionsFixture f;
    const Outcome outcome = f.Read(crlf ? Crlf(body) : body);
    EXPECT_EQ(FirstLine(outcome.text), SyntaxErrorText(12));
    EXPECT_EQ(f.settings().doorLimit, 5);
    EXPECT_TRUE(f.settings().perfect);
    // Sector 3 staying untraced shows that TRACE 3 under MAP02 was skipped, while TRACE 2 after
    // the second E1M1 took effect.
    EXPECT_FALSE(f.sectors()[3].trace);
    EXPECT_TRUE(f.sectors()[2].trace);
  }
}

// The line number is that of the next line to read: it starts at 1, and the empty file leaves it
// there.
TEST(OptionReaderTest, EmptyAndCommentOnlyFilesOnlyAdvanceTheLineCount) {
  OptionsFixture f;
  EXPECT_FALSE(f.Read("").ended);
  EXPECT_EQ(f.state().lineNumber, 1);
  EXPECT_FALSE(f.Read(Crlf("# one\n\n  # three\n")).ended);
  // The state is shared by every Read on this fixture, so counting runs on. Three lines take it
  // from 1 to 4.
  EXPECT_EQ(f.state().lineNumber, 4);
  // A Ctrl-Z ends the file: nothing behind it is read.
  EXPECT_FALSE(f.Read(std::string("\r\n\x1AZZZ")).ended);
  // Only the CR LF before the Ctrl-Z counts, taking 4 to 5; the ZZZ behind it is never read, so no
  // syntax error follows.
  EXPECT_EQ(f.state().lineNumber, 5);
}

// `level` is set as the current level's name; `applies` says whether TRACE 2, written after the
// header, takes effect.
struct SectionCase {
  const char* level;
  const char* header;
  bool applies;
};

TEST(OptionReaderTest, LevelHeadersStartSectionsThatApplyOrAreSkipped) {
  // A header matches when it is the current level's name or a prefix of it, compared without
  // regard to case (E1, E1M, MAP0, M). Longer or different words start a skipped section. A ";" or
  // "," right after the name ends the word.
  const SectionCase cases[] = {
      {"E1M1", "E1M1", true},     {"E1M1", "e1m1", true},     {"E1M1", "E1", true},
      {"E1M1", "E1M", true},      {"E1M1", "E1M2", false},    {"E1M1", "E2M1", false},
      {"E1M1", "MAP01", false},   {"E1M1", "MERGE", false},   {"E1M1", "E1M1XYZWV", false},
      {"MAP01", "E1M1", false},   {"MAP01", "MAP0", true},    {"MAP01", "map01", true},
      {"MAP01", "MAP01X", false}, {"MAP01", "MAP011", false}, {"MAP01", "M", true},
      {"MAP01", "MAP01;", true},  {"MAP01", "MAP01,", true},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " / " + c.header);
    // In every case three lines are read with either line end, so the count must reach 4 whether
    // the section applies or is skipped.
    for (const bool crlf : {true, false}) {
      OptionsFixture f;
      f.SetLevel(c.level);
      const std::string body = std::string("TRACE 1\n") + c.header + "\nTRACE 2\n";
      const Outcome outcome = f.Read(crlf ? Crlf(body) : body);
      ASSERT_FALSE(outcome.ended) << outcome.text;
      EXPECT_TRUE(f.sectors()[1].trace) << "commands before any header apply to every level";
      EXPECT_EQ(f.sectors()[2].trace, c.applies);
      EXPECT_EQ(f.state().lineNumber, 4);
    }
  }
}

TEST(OptionReaderTest, SkippingEndsOnlyAtAFullHeaderOfTheCurrentLevel) {
  const std::string body =
      "E1M2\n"
      "TRACE 1\n"
      "E1\n"  // too short to end a skip
      "TRACE 2\n"
      "MAP01\n"
      "E1M1\n"
      "TRACE 3\n"
      "Z\n";
  for (const bool crlf : {true, false}) {
    OptionsFixture f;
    const Outcome outcome = f.Read(crlf ? Crlf(body) : body);
    EXPECT_EQ(FirstLine(outcome.text), SyntaxErrorText(8));
    EXPECT_FALSE(f.sectors()[1].trace);
    EXPECT_FALSE(f.sectors()[2].trace);
    EXPECT_TRUE(f.sectors()[3].trace);
  }
  // With MAP01, a skip ends at the whole word MAP01 or a prefix of it.
  OptionsFixture f;
  f.SetLevel("MAP01");
  // TRACE 1 under MAP02 is skipped; MAP0, a prefix of MAP01, ends the skip, so TRACE 2 applies.
  EXPECT_FALSE(f.Read(Crlf("MAP02\nTRACE 1\nMAP0\nTRACE 2\n")).ended);
  EXPECT_FALSE(f.sectors()[1].trace);
  EXPECT_TRUE(f.sectors()[2].trace);
}

TEST(OptionReaderTest, AnEFormHeaderForAnotherEpisodeNeedsItsM) {
  OptionsFixture f;
  // With E1M1 current, "E2" is reported as a syntax error on its line (2), not read as a header,
  // whereas "E2M1" in the header table only starts a skipped section.
  EXPECT_EQ(FirstLine(f.Read(Crlf("# x\nE2 \n")).text), SyntaxErrorText(2));
}

TEST(OptionReaderTest, SectorListsEndAtTheLineOrAtAStrayCharacter) {
  struct ListCase {
    const char* text;
    std::vector<int> traced;
    int syntaxErrorLine;
  };
  const ListCase cases[] = {
      {"TRACE (1, 2, 3)\n", {1, 2, 3}, 0},
      {"TRACE 1 2 3\n", {1, 2, 3}, 0},
      {"TRACE\t1,2\n", {1, 2}, 0},
      {"TRACE 1)2\n", {1, 2}, 0},
      // A list command with nothing listed is an error.
      {"TRACE\n3\n", {}, 1},
      {"TRACE\n", {}, 1},
      {"TRACE # all of them\n", {}, 1},
      {"TRACE 1 # and a comment\n", {1}, 0},
      {"TRACE 6", {6}, 0},
      // The list eats the first letter of a command behind it on its line.
      {"TRACE 1 NOMAP\n", {1}, 1},
      {"TRACE 1 ( 2\n", {1}, 1},  // "(" only opens a list at its start
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.text);
    OptionsFixture f;
    const Outcome outcome = f.Read(Crlf(c.text));
    if (c.syntaxErrorLine != 0) {
      EXPECT_EQ(FirstLine(outcome.text), SyntaxErrorText(c.syntaxErrorLine));
    } else {
      EXPECT_FALSE(outcome.ended) << outcome.text;
    }
    // All eight sectors are checked, including in error cases, so sectors listed before the error
    // stay traced and no others are.
    for (int s = 0; s < 8; ++s) {
      const bool expected = std::find(c.traced.begin(), c.traced.end(), s) != c.traced.end();
      EXPECT_EQ(f.sectors()[s].trace, expected) << s;
    }
  }
}

TEST(OptionReaderTest, ANumberNotBelowTheCountIsARangeError) {
  // LAST is replaced below with the linedef count minus one. The highest sector is 7 because the
  // fixture has 8 rooms, numbered 0 to 7.
  const std::string rangeError =
      "Range error in line 2 of the option file.\r\n"
      "Number too high.\r\n"
      "A linedef number can at most be LAST,\r\n"
      "and the highest possible sector in this wad is 7\r\n";
  // Each case reaches a number equal to or above its count: sector 8 of 8, 99999 behind a valid 1,
  // a GROUP target of 8 or 40000, and a linedef number equal to the linedef count.
  for (const std::string text :
       {"TRACE 8", "NODOORS 1 99999", "GROUP 8 1", "GROUP 40000 1", "LINE LINES"}) {
    SCOPED_TRACE(text);
    OptionsFixture f;
    const std::int32_t lines = f.level().LinedefCount();
    std::string body = text;
    if (const auto at = body.find("LINES"); at != std::string::npos) {
      body.replace(at, 5, std::to_string(lines));
    }
    std::string expected = rangeError;
    expected.replace(expected.find("LAST"), 4, std::to_string(lines - 1));
    // The number at fault: the first one too high.
    const std::string number = text.rfind("GROUP", 0) == 0 ? body.substr(6, body.find(' ', 6) - 6)
                                                           : body.substr(body.rfind(' ') + 1);
    expected += "TEST.REJ:2: at \"" + number + "\"\r\n";
    const Outcome outcome = f.Read(Crlf("# first\n" + body + "\n"));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.text, expected);
  }
}

TEST(OptionReaderTest, FreeIntegersMustReadAndFitTheirField) {
  struct IntegerCase {
    const char* text;
    const char* error;  // part of the message, or null when accepted
    std::int32_t doors;
  };
  // Free integers accept a "$" hex form ($10 is 16) and a leading sign, and are then checked
  // against their field's range: -32768 to 32767 for DOORS, 0 to 255 for PREPROCESS. A value that
  // does not fit 32 bits, such as 2147483648 or $1FFFFFFFF, is reported as not a number.
  const IntegerCase cases[] = {
      {"DOORS $10", nullptr, 16},
      {"DOORS -7", nullptr, -7},
      {"DOORS +7", nullptr, 7},
      {"DOORS", nullptr, 0},  // the end of the file reads as 0
      {"DOORS x", "\"x\" is not a number", 0},
      {"DOORS 5x", "\"5x\" is not a number", 0},
      {"DOORS 40000", "40000 is out of range for DOORS (-32768 to 32767)", 0},
      {"DOORS 2147483648", "\"2147483648\" is not a number", 0},
      {"PREPROCESS 256", "256 is out of range for PREPROCESS (0 to 255)", 0},
      {"PREPROCESS -1", "-1 is out of range for PREPROCESS (0 to 255)", 0},
      {"DISTANCE $1FFFFFFFF", "is not a number", 0},
      {"REPORT 32768", "32768 is out of range for REPORT", 0},
      {"BLIND 99999 1", "99999 is out of range for BLIND", 0},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.text);
    OptionsFixture f;
    const Outcome outcome = f.Read(Crlf(std::string("\n") + c.text), "/cfg/ZYK.CFG");
    if (c.error == nullptr) {
      ASSERT_FALSE(outcome.ended) << outcome.text;
      // Every accepted case is a DOORS command, so its value is checked through doorLimit.
      EXPECT_EQ(f.settings().doorLimit, c.doors);
      continue;
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.text.rfind("Error in option file /cfg/ZYK.CFG, line 2: ", 0), 0u)
        << outcome.text;
    EXPECT_NE(outcome.text.find(c.error), std::string::npos) << outcome.text;
  }
}

TEST(OptionReaderTest, AFreeIntegerOnTheNextLineIsReadButThatLineIsNotCounted) {
  OptionsFixture f;
  const Outcome outcome = f.Read(Crlf("DOORS\n7\nZ\n"));
  EXPECT_EQ(f.settings().doorLimit, 7);
  EXPECT_EQ(FirstLine(outcome.text), SyntaxErrorText(2));
}

}  // namespace
}  // namespace zyk::options::test
