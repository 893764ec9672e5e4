// Map display: the screen mapping, the first picture, status texts and the canvas.
#include "display/map_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/text.h"
#include "display/canvas.h"
#include "platform/keyboard.h"

namespace zyk::display {
namespace {

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kBlue = 1;
constexpr std::uint8_t kWhite = 15;

struct Line {
  int x1, y1, x2, y2;
};

// One sector of a hand-made level: lines with the sector on their right.
struct SectorLines {
  std::vector<Line> walls;
  // Two-sided lines, each with the sector beyond.
  std::vector<std::pair<Line, int>> portals;
};

// Fills a sector table as the model builder and the list compaction leave
// it: `walls` holds the walls followed by the portals, `portals` points at
// the portals in that list; the extents take in every line and (0, 0).
void BuildLevel(model::SectorTable& table, const std::vector<SectorLines>& sectors) {
  auto node = [&table](const Line& l, int sector, model::LineNode* next) {
    model::LineNode* n = table.NewLine();
    n->p1 = {static_cast<std::int16_t>(l.x1), static_cast<std::int16_t>(l.y1)};
    n->p2 = {static_cast<std::int16_t>(l.x2), static_cast<std::int16_t>(l.y2)};
    n->sector = sector;
    n->next = next;
    table.extents.Include(n->p1, n->p2);
    return n;
  };
  for (std::size_t s = 0; s < sectors.size(); ++s) {
    model::LineNode* list = nullptr;
    for (auto it = sectors[s].portals.rbegin(); it != sectors[s].portals.rend(); ++it) {
      list = node(it->first, it->second, list);
    }
    table[static_cast<std::int32_t>(s)].portals = list;
    for (auto it = sectors[s].walls.rbegin(); it != sectors[s].walls.rend(); ++it) {
      list = node(*it, static_cast<int>(s), list);
    }
    table[static_cast<std::int32_t>(s)].walls = list;
  }
}

// Pixels that differ from black outside the "(N)" text of the first picture.
std::vector<ScreenPoint> LitPixelsOutsideCountText(const Canvas& canvas) {
  std::vector<ScreenPoint> lit;
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) {
      const bool inCountText = y < Canvas::kCharHeight && x >= 40 && x < 40 + 8 * 8;
      if (!inCountText && canvas.Pixel(x, y) != kBlack) lit.push_back({x, y});
    }
  }
  return lit;
}

// Two rooms side by side, joined by the line x = 200. Extents x -400..800
// and y -200..720 map at half scale: screen x = (x + 400) / 2, screen
// y = 460 - (y + 200) / 2.
//
//   (-400,720) +--------+ (200,720)
//              |        |`.
//              |   0    |  `.  1
//              |        |    `.
//  (-400,-200) +--------+------+ (800,-200)
//                   (200,-200)
std::vector<SectorLines> TwoRooms() {
  const Line shared{200, -200, 200, 720};  // sector 0 on its right
  return {
      {{{-400, -200, -400, 720}, {-400, 720, 200, 720}, {200, -200, -400, -200}}, {{shared, 1}}},
      {{{200, 720, 800, -200}, {800, -200, 200, -200}},
       {{{shared.x2, shared.y2, shared.x1, shared.y1}, 0}}},
  };
}

TEST(MapDisplayTest, FirstPictureHasWhiteWallsAndBluePortalsWhereTheMappingPutsThem) {
  model::SectorTable table(2);
  BuildLevel(table, TwoRooms());
  MapDisplay display;
  display.StartOffscreen(table);
  ASSERT_TRUE(display.Shown());
  const Canvas& canvas = display.canvas();

  struct Probe {
    const char* what;
    int x, y;  // screen pixel, worked out by hand from the mapping
    std::uint8_t colour;
  };
  const Probe probes[] = {
      {"west wall", 0, 230, kWhite},   // map (-400, 260)
      {"north wall", 150, 0, kWhite},  // map (-100, 720)
      {"south wall of room 0", 100, 460, kWhite},
      {"south wall of room 1", 450, 460, kWhite},
      {"slanted wall, middle", 450, 230, kWhite},   // map (500, 260)
      {"slanted wall, quarter", 375, 115, kWhite},  // map (350, 490)
      {"shared line", 300, 115, kBlue},             // map (200, 490)
      {"shared line", 300, 345, kBlue},             // map (200, 30)
      {"inside room 0", 150, 230, kBlack},
      {"inside room 1", 360, 300, kBlack},
      {"outside the level", 580, 100, kBlack},
      {"right of the map area", 620, 460, kBlack},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(canvas.Pixel(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
  }
  // Nothing is drawn outside the area x 0..600, y 0..460.
  for (const ScreenPoint& p : LitPixelsOutsideCountText(canvas)) {
    ASSERT_TRUE(p.x <= 600 && p.y <= 460) << p.x << "," << p.y;
  }
}

TEST(MapDisplayTest, FirstPictureShowsTheSectorCountAndEndsInWhite) {
  model::SectorTable table(2);
  BuildLevel(table, TwoRooms());
  MapDisplay display;
  display.StartOffscreen(table);

  Canvas expected;
  expected.DrawText(40, 0, "(2)", kWhite);
  for (int y = 0; y < Canvas::kCharHeight; ++y) {
    for (int x = 24; x < 40 + 3 * Canvas::kCharWidth; ++x) {
      // The north wall runs along y 0 from x 0 to 300 under the text.
      const std::uint8_t want = y == 0 ? kWhite : expected.Pixel(x, y);
      ASSERT_EQ(display.canvas().Pixel(x, y), want) << x << "," << y;
    }
  }
  // The colour in force afterwards is white: a new text comes out white.
  display.DrawStatusText(0, 100, "8");
  EXPECT_EQ(display.canvas().Pixel(2, 100), kWhite);
}

TEST(MapDisplayTest, LevelWithPositiveCoordinatesSitsInTheUpperRight) {
  // Vertices 800..1600 on both axes; the extents still reach down to 0.
  model::SectorTable table(1);
  BuildLevel(table, {{{{800, 800, 800, 1600},
                       {800, 1600, 1600, 1600},
                       {1600, 1600, 1600, 800},
                       {1600, 800, 800, 800}},
                      {}}});
  MapDisplay display;
  display.StartOffscreen(table);

  const std::vector<ScreenPoint> lit = LitPixelsOutsideCountText(display.canvas());
  ASSERT_FALSE(lit.empty());
  for (const ScreenPoint& p : lit) {
    ASSERT_TRUE(p.x >= 300 && p.y <= 230) << p.x << "," << p.y;
  }
  EXPECT_EQ(display.canvas().Pixel(300, 230), kWhite);  // map (800, 800)
  EXPECT_EQ(display.canvas().Pixel(600, 0), kWhite);    // map (1600, 1600)
}

TEST(MapDisplayTest, ScreenMappingIncludingEqualExtents) {
  struct Case {
    const char* what;
    std::int32_t minX, maxX, minY, maxY;
    std::int16_t x, y;
    int screenX, screenY;
  };
  const Case cases[] = {
      {"min corner", -100, 500, -50, 410, -100, -50, 0, 460},
      {"max corner", -100, 500, -50, 410, 500, 410, 600, 0},
      {"origin", -100, 500, -50, 410, 0, 0, 100, 410},
      {"division truncates", 0, 7, 0, 3, 1, 1, 85, 307},  // 600/7, 460 - 460/3
      {"twice as wide as high fills the area", 0, 2000, 0, 1000, 2000, 1000, 600, 0},
      {"full 16-bit range", -32768, 32767, -32768, 32767, 32767, -32768, 600, 460},
      {"all x equal", 0, 0, 0, 100, 0, 50, 0, 230},
      {"all y equal", -40, 0, 0, 0, -20, 0, 300, 460},
      {"a single point", 0, 0, 0, 0, 0, 0, 0, 460},
  };
  for (const Case& c : cases) {
    model::SectorTable table(0);
    table.extents = {c.minX, c.maxX, c.minY, c.maxY};
    MapDisplay display;
    display.StartOffscreen(table);
    const ScreenPoint p = display.ToScreen({c.x, c.y});
    EXPECT_EQ(p.x, c.screenX) << c.what;
    EXPECT_EQ(p.y, c.screenY) << c.what;
  }
}

TEST(MapDisplayTest, EqualExtentsDrawAlongTheEdge) {
  // Every line of the level lies on x = 0.
  model::SectorTable table(1);
  BuildLevel(table, {{{{0, 0, 0, 100}, {0, 100, 0, 0}}, {}}});
  MapDisplay display;
  display.StartOffscreen(table);
  for (int y = 8; y <= 460; ++y) ASSERT_EQ(display.canvas().Pixel(0, y), kWhite) << y;
  EXPECT_EQ(display.canvas().Pixel(1, 230), kBlack);
}

TEST(MapDisplayTest, SectorNumberRightJustifiedToFourCharactersAtTheOrigin) {
  // What the sweep writes for sectors 7 and 1234, and wipes again in black.
  struct Case {
    int sector;
    int firstCell;  // cell of the first digit
  };
  for (const Case c : {Case{7, 3}, Case{42, 2}, Case{1234, 0}}) {
    const std::string digits = text::NumberText(c.sector);
    model::SectorTable table(0);
    MapDisplay display;
    display.StartOffscreen(table);
    display.SetDrawColour(kBlack);
    display.DrawStatusText(40, 0, "(0)");  // wipe the count so only the number shows
    display.SetDrawColour(kWhite);
    display.DrawStatusText(0, 0, text::RightJustify(digits, 4));

    Canvas expected;
    expected.DrawText(c.firstCell * Canvas::kCharWidth, 0, digits, kWhite);
    for (int y = 0; y < Canvas::kCharHeight + 2; ++y) {
      for (int x = 0; x < 6 * Canvas::kCharWidth; ++x) {
        ASSERT_EQ(display.canvas().Pixel(x, y), expected.Pixel(x, y))
            << "sector " << c.sector << " at " << x << "," << y;
      }
    }
    display.SetDrawColour(kBlack);
    display.DrawStatusText(0, 0, text::RightJustify(digits, 4));
    EXPECT_TRUE(LitPixelsOutsideCountText(display.canvas()).empty()) << c.sector;
  }
}

TEST(CanvasTest, FontDrawsDistinctGlyphsWithoutBackground) {
  std::set<std::string> seen;  // each glyph's cell, one byte per pixel
  for (const char c : std::string("0123456789()")) {
    Canvas canvas;
    canvas.DrawLine(0, 4, 20, 4, 4);  // a red line through the cell
    canvas.DrawText(2, 0, std::string(1, c), kWhite);
    std::string cell;
    int lit = 0;
    for (int y = 0; y < Canvas::kHeight; ++y) {
      for (int x = 0; x < Canvas::kWidth; ++x) {
        const std::uint8_t v = canvas.Pixel(x, y);
        const bool inCell = x >= 2 && x < 10 && y < Canvas::kCharHeight;
        if (inCell) cell.push_back(static_cast<char>(v));
        if (v == kWhite) {
          ++lit;
          ASSERT_TRUE(inCell) << c << " draws outside its cell at " << x << "," << y;
        }
      }
    }
    EXPECT_GT(lit, 0) << c;
    // The red line stays where the glyph has no pixel.
    EXPECT_EQ(canvas.Pixel(0, 4), 4);
    EXPECT_TRUE(seen.insert(cell).second) << c << " looks like another character";
  }
  Canvas blank;
  blank.DrawText(0, 0, "    ", kWhite);
  EXPECT_TRUE(blank.TakeChangedArea().Empty());
}

TEST(CanvasTest, LinesAreSymmetricClippedAndErasable) {
  struct Case {
    Line line;
    int pixels;  // one per step along the longer axis, ends included, inside the image
  };
  const Case cases[] = {
      {{10, 10, 10, 10}, 1},      {{10, 10, 50, 10}, 41},     {{10, 10, 10, 50}, 41},
      {{10, 10, 50, 50}, 41},     {{10, 50, 50, 10}, 41},     {{0, 0, 600, 7}, 601},
      {{3, 460, 17, 0}, 461},     {{599, 1, 2, 458}, 598},    {{-50, -50, 50, 50}, 51},
      {{630, 470, 700, 520}, 10}, {{-5, 240, 645, 241}, 640}, {{-90, 10, -10, 30}, 0},
  };
  for (const Case& c : cases) {
    const Line& l = c.line;
    Canvas forward;
    forward.DrawLine(l.x1, l.y1, l.x2, l.y2, kWhite);
    Canvas backward;
    backward.DrawLine(l.x2, l.y2, l.x1, l.y1, kWhite);
    const PixelRect changed = forward.TakeChangedArea();
    int count = 0;
    for (int y = 0; y < Canvas::kHeight; ++y) {
      for (int x = 0; x < Canvas::kWidth; ++x) {
        // Both directions set the same pixels, so a wipe in black is exact.
        ASSERT_EQ(forward.Pixel(x, y), backward.Pixel(x, y))
            << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2 << " at " << x << "," << y;
        if (forward.Pixel(x, y) == kWhite) {
          ++count;
          ASSERT_TRUE(x >= changed.x0 && x <= changed.x1 && y >= changed.y0 && y <= changed.y1);
        }
      }
    }
    EXPECT_EQ(count, c.pixels) << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2;
    EXPECT_EQ(changed.Empty(), c.pixels == 0);
    if (l.x1 >= 0 && l.y1 >= 0 && l.x2 < Canvas::kWidth && l.y2 < Canvas::kHeight) {
      EXPECT_EQ(forward.Pixel(l.x1, l.y1), kWhite);
      EXPECT_EQ(forward.Pixel(l.x2, l.y2), kWhite);
    }
    forward.DrawLine(l.x2, l.y2, l.x1, l.y1, kBlack);
    for (int y = 0; y < Canvas::kHeight; ++y) {
      for (int x = 0; x < Canvas::kWidth; ++x) ASSERT_EQ(forward.Pixel(x, y), kBlack);
    }
  }
}

TEST(MapDisplayTest, PolylineFollowsTheChainAndLineListsEveryNode) {
  model::SectorTable table(0);
  table.extents = {0, 600, 0, 460};  // map units are pixels, y flipped
  MapDisplay display;
  display.StartOffscreen(table);
  display.SetDrawColour(13);

  sight::ViewNode a{{100, 100}}, b{{200, 100}}, c{{200, 300}};
  a.next = &b;
  b.next = &c;
  display.DrawPolyline(&c);  // a chain of one node draws nothing
  EXPECT_TRUE(LitPixelsOutsideCountText(display.canvas()).empty());
  display.DrawPolyline(&a);
  EXPECT_EQ(display.canvas().Pixel(150, 360), 13);      // a - b
  EXPECT_EQ(display.canvas().Pixel(200, 260), 13);      // b - c
  EXPECT_EQ(display.canvas().Pixel(150, 260), kBlack);  // no line back from c to a

  model::LineNode second{{10, 10}, {10, 50}, 0, nullptr};
  model::LineNode first{{20, 10}, {60, 10}, 0, &second};
  display.SetDrawColour(6);
  display.DrawLineList(&first);
  EXPECT_EQ(display.canvas().Pixel(40, 450), 6);
  EXPECT_EQ(display.canvas().Pixel(10, 430), 6);
}

TEST(MapDisplayTest, WithoutADisplayStartFailsAndDrawsNothing) {
  // Save and clear the display variables for this test only.
  std::optional<std::string> saved[2];
  const char* names[2] = {"DISPLAY", "WAYLAND_DISPLAY"};
  for (int i = 0; i < 2; ++i) {
    if (const char* v = std::getenv(names[i])) saved[i] = v;
    unsetenv(names[i]);
  }
  model::SectorTable table(2);
  BuildLevel(table, TwoRooms());
  platform::Keyboard keyboard(false);
  MapDisplay display;
  const bool started = display.Start(table, "", keyboard);
  for (int i = 0; i < 2; ++i) {
    if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
  }
  EXPECT_FALSE(started);
  EXPECT_FALSE(display.Shown());
  EXPECT_FALSE(keyboard.CanWait());  // no window hooks left behind
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) ASSERT_EQ(display.canvas().Pixel(x, y), kBlack);
  }
}

}  // namespace
}  // namespace zyk::display
