// The SVG picture: heat colours, the document's structure and data, its size, and how it renders.
#include "display/svg_picture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "base/run_end.h"
#include "display/heat_scale.h"
#include "support/level_lines_loader.h"
#include "support/png_image.h"
#include "support/temp_dir.h"
#include "support/wad_builder.h"
#include "svg_xml.h"

namespace zyk::display {
namespace {

using test::XmlElement;

TEST(SvgPictureTest, ViewerCountsAndHeatColours) {
  // Cleared entries mark visible pairs, and ViewerCounts tallies for each target sector the
  // sources that see it: sector 1 is seen from 0, 1 and 2, which gives 3.
  model::RejectMatrix table(3);
  for (auto [from, to] : {std::pair{0, 0}, {1, 1}, {2, 2}, {0, 1}, {2, 1}}) {
    table.ClearRejected(from, to);
  }
  EXPECT_EQ(ViewerCounts(table), (std::vector<std::int32_t>{1, 3, 1}));

  struct Case {
    std::int32_t count, maxCount;
    const char* colour;
  };
  // Counts above the maximum clamp to the last stop, and a zero maximum gives the first; 1 of 8
  // sits halfway between the stops for 0 and 1/4, so red is (0x45+0x91)/2 = 0x6b and blue 199.5
  // shows as 0xc8.
  for (const Case& c : std::vector<Case>{{0, 4, "#4575b4"},
                                         {1, 4, "#91bfdb"},
                                         {2, 4, "#ffffbf"},
                                         {4, 4, "#d73027"},
                                         {9, 4, "#d73027"},
                                         {1, 8, "#6b9ac8"},  // halfway between the first two
                                         {3, 0, "#4575b4"}}) {
    EXPECT_EQ(ColourText(HeatColour(c.count, c.maxCount)), c.colour)
        << c.count << " of " << c.maxCount;
  }
}

// Sector 0 and, north of it, sector 1; sector 2 around a pillar; sector 3
// with a loose wall (its lines do not close); sector 4 without lines.
test::LevelBuilder PictureLevel() {
  test::LevelBuilder level;
  // The span (0,100)-(100,200) shares the edge y=100 with sector 0 and lies north of it, which the
  // rendering probes rely on.
  level.AddRoom(0, 0, 100, 100);
  level.AddRoom(0, 100, 100, 200);
  level.AddRoom(200, 0, 400, 200);
  const test::Point pillar[4] = {{280, 80}, {320, 80}, {320, 120}, {280, 120}};
  // (i + 1) % 4 joins the last corner back to the first, so the pillar's four walls close into a
  // square inside sector 2.
  for (int i = 0; i < 4; ++i) level.AddInnerWall(2, pillar[i], pillar[(i + 1) % 4]);
  level.AddRoom(500, 0, 600, 100);
  level.AddInnerWall(3, {520, 20}, {540, 40});
  level.AddSector({});
  return level;
}

// Seen by: sector 0 by 3 sectors, 1 by 1, 2 by 4, 3 by 2, 4 by none; 10 of
// the 25 pairs visible.
model::RejectMatrix PictureTable() {
  model::RejectMatrix table(5);
  for (auto [from, to] :
       {std::pair{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {3, 3}, {2, 3}}) {
    table.ClearRejected(from, to);
  }
  return table;
}

// Returns the first element whose id attribute equals id, or nullptr when none does; the tests use
// nullptr to show that a sector was left out.
const XmlElement* ById(const std::vector<XmlElement>& elements, const std::string& id) {
  for (const XmlElement& e : elements) {
    auto it = e.attributes.find("id");
    if (it != e.attributes.end() && it->second == id) return &e;
  }
  return nullptr;
}

// The quoted strings, or the numbers, of the script's array `var name=[...]`.
std::vector<std::string> ScriptArray(const std::string& script, const std::string& name) {
  const std::size_t start = script.find("var " + name + "=[");
  const std::size_t end = script.find(']', start);
  // The offset 6 skips the "var " and "=[" around the name, which leaves the text between '[' and
  // the first ']'.
  std::string body = script.substr(start + name.size() + 6, end - start - name.size() - 6);
  std::vector<std::string> items;
  std::stringstream in(body);
  for (std::string item; std::getline(in, item, ',');) {
    // Quotes and newlines are trimmed from both ends; an item made only of them ends up empty,
    // because npos + 1 wraps to 0.
    item.erase(0, item.find_first_not_of("\n\""));
    item.erase(item.find_last_not_of("\n\"") + 1);
    items.push_back(item);
  }
  return items;
}

// Each digit adds 6 bits, and a byte is taken from just above the leftover bits whenever 8 or more
// are waiting, so two digits give one byte with 4 bits left over.
std::vector<std::uint8_t> FromBase64(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    // Padding ends the data, and the bits of a partial byte are dropped.
    if (c == '=') break;
    bits = (bits << 6) | static_cast<std::uint32_t>(digits.find(c));
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<std::uint8_t>(bits >> count));
    }
  }
  return bytes;
}

TEST(SvgPictureTest, DocumentHoldsSectorsTitleAndTableRows) {
  const test::LoadedLevel level = test::BuildLevelLines(PictureLevel());
  const model::RejectMatrix table = PictureTable();
  const std::string svg =
      SvgPicture({level.lines, table, "a&b<c>\"d'\x01\xff\xc3\xa9.wad", "MAP01", "-PERFECT"});
  EXPECT_EQ(
      svg, SvgPicture({level.lines, table, "a&b<c>\"d'\x01\xff\xc3\xa9.wad", "MAP01", "-PERFECT"}));
  std::vector<XmlElement> elements;
  // ReadXml returns "" on success; the lookups below need the full element list.
  ASSERT_EQ(test::ReadXml(svg, &elements), "");
  ASSERT_EQ(elements[0].name, "svg");

  // The title: escaped names (bytes that are not UTF-8 as '?'), mode, share.
  EXPECT_NE(svg.find(">MAP01 of a&amp;b&lt;c&gt;&quot;d&apos;??\xc3\xa9.wad</text>"),
            std::string::npos);
  EXPECT_NE(svg.find("Mode -PERFECT, 5 sectors, 60.0% of sector pairs rejected"),
            std::string::npos);

  // Nothing to fetch: the only address is the SVG namespace.
  EXPECT_EQ(svg.find("href"), std::string::npos);
  EXPECT_EQ(svg.find("url("), std::string::npos);
  // find equals rfind only when "http" occurs at most once.
  EXPECT_EQ(svg.find("http"), svg.rfind("http"));

  const std::vector<std::int32_t> counts = {3, 1, 4, 2, 0};
  // Only sectors 0 to 2 have closed outlines, and the heat maximum is 4, the largest viewer count.
  for (int s : {0, 1, 2}) {
    const XmlElement* path = ById(elements, "s" + std::to_string(s));
    ASSERT_NE(path, nullptr) << s;
    EXPECT_EQ(path->attributes.at("fill"), ColourText(HeatColour(counts[s], 4))) << s;
    const std::string& d = path->attributes.at("d");
    // Counting 'M' counts subpaths: sector 2 has its outline plus the pillar's square, and each of
    // the others has one.
    EXPECT_EQ(std::count(d.begin(), d.end(), 'M'), s == 2 ? 2 : 1) << s;  // the pillar's hole
  }
  const XmlElement* open = ById(elements, "s3");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->attributes.at("fill"), "none");
  // An open sector is stroked in its heat colour instead of filled; sector 3 has 2 viewers.
  EXPECT_EQ(open->attributes.at("stroke"), ColourText(HeatColour(2, 4)));
  const std::string& openLines = open->attributes.at("d");  // the room, then the loose wall
  EXPECT_EQ(std::count(openLines.begin(), openLines.end(), 'M'), 2);
  EXPECT_EQ(ById(elements, "s4"), nullptr);
  // The even-odd rule turns the pillar's inner subpath into a hole.
  EXPECT_EQ(ById(elements, "sectors")->attributes.at("fill-rule"), "evenodd");

  // The script's data: how many see each sector, and each row of the table.
  const XmlElement& script = elements.back();
  ASSERT_EQ(script.name, "script");
  EXPECT_EQ(ScriptArray(script.text, "V"), (std::vector<std::string>{"3", "1", "4", "2", "0"}));
  const std::vector<std::string> rows = ScriptArray(script.text, "R");
  ASSERT_EQ(rows.size(), 5u);
  for (int from = 0; from < 5; ++from) {
    // Each row is a base64 bit set in which five sectors fit one byte; bit `to` is set when the
    // pair is rejected.
    const std::vector<std::uint8_t> row = FromBase64(rows[from]);
    ASSERT_EQ(row.size(), 1u);
    for (int to = 0; to < 5; ++to) {
      EXPECT_EQ((row[0] >> to) & 1, table.IsRejected(from, to) ? 1 : 0) << from << " " << to;
    }
  }
}

// Path of an executable named `name` on PATH, or "".
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  // When PATH is unset, /usr/bin and /bin are searched; empty entries are skipped below.
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string file = dir + "/" + name;
    if (!dir.empty() && access(file.c_str(), X_OK) == 0) return file;
  }
  return "";
}

TEST(SvgPictureTest, RenderedPictureShowsColoursNorthUpAndHoles) {
  const std::string rsvg = FindProgram("rsvg-convert");
  if (rsvg.empty()) GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
  const test::LoadedLevel level = test::BuildLevelLines(PictureLevel());
  const model::RejectMatrix table = PictureTable();
  const test::TempDir dir;
  WriteSvgPicture(dir.File("level.svg"), SvgPicture({level.lines, table, "a.wad", "MAP01", "x"}));
  // The paths are single-quoted for the shell that std::system runs, and a zero status means the
  // conversion succeeded.
  const std::string command =
      rsvg + " -o '" + dir.File("level.png") + "' '" + dir.File("level.svg") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  test::PngImage image;
  const std::string fault = test::ReadPng(dir.File("level.png"), &image);
  // Reading the PNG needs zlib; without it no pixel can be checked, so the test skips.
  if (fault == "the tests were built without zlib") GTEST_SKIP() << fault;
  ASSERT_EQ(fault, "");

  const PictureLayout layout(level.lines);
  // The sizes must match, or else PixelX and PixelY would not address the rendered pixels.
  ASSERT_EQ(image.width, layout.Width());
  ASSERT_EQ(image.height, layout.Height());
  struct Probe {
    int x, y;  // map point
    Rgb colour;
  };
  const Rgb white{255, 255, 255};
  // Sector 2 is probed on both sides of its pillar; the gap at x=150 between rooms, the pillar's
  // inside and the unfilled sector 3 must all come out white.
  for (const Probe& p : std::vector<Probe>{{50, 50, HeatColour(3, 4)},
                                           {50, 150, HeatColour(1, 4)},  // north of sector 0
                                           {240, 40, HeatColour(4, 4)},
                                           {360, 160, HeatColour(4, 4)},
                                           {300, 100, white},  // inside the pillar
                                           {580, 80, white},   // sector 3 is not filled
                                           {150, 100, white}}) {
    const std::uint8_t* px =
        image.Pixel(static_cast<int>(layout.PixelX(p.x)), static_cast<int>(layout.PixelY(p.y)));
    EXPECT_EQ((Rgb{px[0], px[1], px[2]}), p.colour) << "map point " << p.x << "," << p.y;
    // Alpha must be 255 at every probe, the white ones included, so the uncovered areas render
    // opaque.
    EXPECT_EQ(px[3], 255);
  }
}

// A grid of rooms, 12 lines round each, far from the origin (long numbers).
std::vector<model::LevelLine> GridLevel(int columns, int rows) {
  std::vector<model::LevelLine> lines;
  // The offset of -30000 keeps the widest grid inside int16_t: 41 columns of 96 units reach 3936,
  // which becomes -26064.
  auto point = [](int x, int y) {
    return model::MapPoint{static_cast<std::int16_t>(-30000 + x),
                           static_cast<std::int16_t>(-30000 + y)};
  };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int s = r * columns + c;
      const int x = c * 96, y = r * 96;
      // West side up, north side east, east side down, south side west:
      // three lines each, the room on their right.
      const int side[4][4] = {
          {x, y, 0, 32}, {x, y + 96, 32, 0}, {x + 96, y + 96, 0, -32}, {x + 96, y, -32, 0}};
      // These are the west, north, east and south neighbours in the order of side, with -1 at the
      // grid's edge; r grows northward with y.
      const int neighbour[4] = {c > 0 ? s - 1 : -1, r + 1 < rows ? s + columns : -1,
                                c + 1 < columns ? s + 1 : -1, r > 0 ? s - columns : -1};
      for (int k = 0; k < 4; ++k) {
        // A shared side is emitted once, by the lower-numbered sector, and names the other sector
        // as its neighbour; the sides on the grid's edge are always emitted.
        if (neighbour[k] >= 0 && neighbour[k] < s) continue;  // drawn by the neighbour
        for (int i = 0; i < 3; ++i) {
          const auto& [x0, y0, dx, dy] = side[k];
          lines.push_back({point(x0 + i * dx, y0 + i * dy),
                           point(x0 + (i + 1) * dx, y0 + (i + 1) * dy), s, neighbour[k]});
        }
      }
    }
  }
  return lines;
}

TEST(SvgPictureTest, PicturesOfLargeLevelsStayUnderTwoMegabytes) {
  // 1,722 sectors, each seen by about half the others.
  const std::vector<model::LevelLine> lines = GridLevel(41, 42);
  model::RejectMatrix table(41 * 42);
  std::uint32_t random = 12345;
  for (std::int32_t from = 0; from < table.SectorCount(); ++from) {
    for (std::int32_t to = 0; to < table.SectorCount(); ++to) {
      // The generator is a fixed-seed linear congruential one whose unsigned wraparound is well
      // defined, so bit 16 makes each pair visible with roughly even odds and gives the same table
      // on every run.
      random = random * 1103515245u + 12345u;
      if ((random >> 16) & 1) table.ClearRejected(from, to);
    }
  }
  const std::string grid = SvgPicture({lines, table, "grid.wad", "MAP01", "default"});
  EXPECT_LT(grid.size(), 2'000'000u);
  // An open sector would show as fill none followed by a stroke colour, so finding none means
  // every grid room closed.
  EXPECT_EQ(grid.find("fill=\"none\" stroke=\"#"), std::string::npos);  // every room closes

  const std::string freedoom = test::FreedoomWad("freedoom2.wad");
  // The grid checks above have already run by the time this skip happens.
  if (freedoom.empty()) GTEST_SKIP() << "Freedoom is not installed: MAP12 not pictured";
  const test::LoadedLevel map12 = test::LoadLevelLines(freedoom, "MAP12");
  const model::RejectMatrix shipped = test::TableOfLump(map12.sectorCount, map12.reject);
  const std::string svg = SvgPicture({map12.lines, shipped, "freedoom2.wad", "MAP12", "default"});
  EXPECT_EQ(map12.sectorCount, 1692);
  EXPECT_LT(svg.size(), 2'000'000u);
  std::vector<XmlElement> elements;
  EXPECT_EQ(test::ReadXml(svg, &elements), "");
}

TEST(SvgPictureTest, FilesOfThePicture) {
  struct Case {
    const char* path;
    const char* level;
    const char* expected;
  };
  // The level name goes before the last extension of the file name; a dot in a directory, as in
  // out.d, does not count, and a name without an extension gets the level appended.
  for (const Case& c : std::vector<Case>{{"pic.svg", "MAP01", "pic.MAP01.svg"},
                                         {"out/a.b.svg", "E1M1", "out/a.b.E1M1.svg"},
                                         {"pic", "MAP01", "pic.MAP01"},
                                         {"out.d/pic", "MAP02", "out.d/pic.MAP02"}}) {
    EXPECT_EQ(PicturePathForLevel(c.path, c.level), c.expected);
  }
  const test::TempDir dir;
  WriteSvgPicture(dir.File("p.svg"), "<svg/>");
  // The second, longer write must replace the first entirely rather than add to it.
  WriteSvgPicture(dir.File("p.svg"), "<svg></svg>\n");
  const test::Bytes written = test::ReadFile(dir.File("p.svg"));
  EXPECT_EQ(std::string(written.begin(), written.end()), "<svg></svg>\n");
  // Writing into a directory that does not exist throws RunEnd.
  EXPECT_THROW(WriteSvgPicture(dir.File("missing/p.svg"), "<svg/>"), RunEnd);
}

}  // namespace
}  // namespace zyk::display
