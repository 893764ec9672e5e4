// Line-list compaction: which portal pieces are joined, and walls followed by portals.
#include "model/compaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace zyk::model {
namespace {

MapPoint P(int x, int y) { return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }

struct Piece {
  MapPoint p1, p2;
  int far;
};

void Push(SectorTable& t, LineNode*& head, MapPoint p1, MapPoint p2, int sector) {
  LineNode* n = t.NewLine();
  n->p1 = p1;
  n->p2 = p2;
  n->sector = sector;
  n->next = head;
  head = n;
}

// Sector 0's portals from `pieces` (pushed in order, so listed reversed),
// with their twins in the far sectors; each far sector also gets a wall.
std::unique_ptr<SectorTable> Table(const std::vector<Piece>& pieces) {
  auto t = std::make_unique<SectorTable>(4);
  for (const Piece& p : pieces) {
    Push(*t, (*t)[0].portals, p.p1, p.p2, p.far);
    Push(*t, (*t)[p.far].portals, p.p2, p.p1, 0);
  }
  return t;
}

std::string Lines(const LineNode* n) {
  std::string s;
  for (; n != nullptr; n = n->next) {
    for (const std::string& part :
         {std::string("("), std::to_string(n->p1.x), std::string(","), std::to_string(n->p1.y),
          std::string(")-("), std::to_string(n->p2.x), std::string(","), std::to_string(n->p2.y),
          std::string(")>"), std::to_string(n->sector), std::string(" ")}) {
      s += part;
    }
  }
  return s;
}

TEST(CompactionTest, JoinsCollinearPiecesToTheSameSectorOnly) {
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    std::string portals;  // sector 0's portals afterwards
  };
  const Case cases[] = {
      {"collinear, same sector",
       {{P(0, 0), P(0, 10), 1}, {P(0, 10), P(0, 30), 1}},
       "(0,0)-(0,30)>1 "},
      {"collinear, other sectors",
       {{P(0, 0), P(0, 10), 1}, {P(0, 10), P(0, 30), 2}},
       "(0,10)-(0,30)>2 (0,0)-(0,10)>1 "},
      {"at an angle",
       {{P(0, 0), P(0, 10), 1}, {P(0, 10), P(5, 20), 1}},
       "(0,10)-(5,20)>1 (0,0)-(0,10)>1 "},
  };
  for (const Case& c : cases) {
    auto t = Table(c.pieces);
    CompactLineLists(*t);
    EXPECT_EQ(Lines((*t)[0].portals), c.portals) << c.what;
  }
}

TEST(CompactionTest, ThreePiecesInAnyOrderBecomeOnePortalInBothSectors) {
  std::array<Piece, 3> pieces = {Piece{P(0, 0), P(0, 10), 1}, Piece{P(0, 10), P(0, 20), 1},
                                 Piece{P(0, 20), P(0, 40), 1}};
  std::sort(pieces.begin(), pieces.end(),
            [](const Piece& a, const Piece& b) { return a.p1.y < b.p1.y; });
  do {
    auto t = Table({pieces.begin(), pieces.end()});
    CompactLineLists(*t);
    EXPECT_EQ(Lines((*t)[0].portals), "(0,0)-(0,40)>1 ");
    EXPECT_EQ(Lines((*t)[1].portals), "(0,40)-(0,0)>0 ");
  } while (std::next_permutation(pieces.begin(), pieces.end(),
                                 [](const Piece& a, const Piece& b) { return a.p1.y < b.p1.y; }));
}

TEST(CompactionTest, PiecesStayApartWhereAnotherLineEndsBetweenThem) {
  // Sector 2's wall ends at (0,10), where the two pieces meet: a portal
  // joined across it would hold that vertex inside it.
  for (bool keep : {true, false}) {
    auto t = Table({{P(0, 0), P(0, 10), 1}, {P(0, 10), P(0, 30), 1}});
    Push(*t, (*t)[2].walls, P(-10, 10), P(0, 10), 2);
    CompactionOptions options;
    options.keepJunctions = keep;
    CompactLineLists(*t, options);
    EXPECT_EQ(Lines((*t)[0].portals), keep ? "(0,10)-(0,30)>1 (0,0)-(0,10)>1 " : "(0,0)-(0,30)>1 ");
  }
}

TEST(CompactionTest, WallsAreFollowedByThePortals) {
  auto t = Table({{P(0, 0), P(0, 10), 1}});
  Push(*t, (*t)[0].walls, P(0, 10), P(10, 10), 0);
  Push(*t, (*t)[0].walls, P(10, 0), P(0, 0), 0);
  Push(*t, (*t)[3].walls, P(50, 0), P(50, 10), 3);
  CompactLineLists(*t);
  const SectorTable& s = *t;
  EXPECT_EQ(Lines(s[0].walls), "(10,0)-(0,0)>0 (0,10)-(10,10)>0 (0,0)-(0,10)>1 ");
  EXPECT_EQ(s[0].walls->next->next, s[0].portals);
  EXPECT_EQ(s[1].walls, s[1].portals);                // no walls: the portals are the whole list
  EXPECT_EQ(Lines(s[3].walls), "(50,0)-(50,10)>3 ");  // no portals: unchanged
  EXPECT_EQ(s[3].portals, nullptr);
}

}  // namespace
}  // namespace zyk::model
