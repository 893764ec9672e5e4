// The floods that build each portal's set of sectors its sight might reach.
#include "sight/might_see.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "base/sector_set.h"
#include "model/geometry.h"
#include "platform/threads.h"
#include "sight/line_blocks.h"
#include "sight/round_order.h"

namespace zyk::sight {

namespace {

using model::LineEquation;
using model::LineNode;
using model::MapPoint;

// Stack of a flooding thread; the floods keep their work on the heap.
constexpr std::size_t kFloodStack = std::size_t{8} << 20;

// A portal: its ends, the sector it leads into and the equation of its
// own line, all in one place so that a flood reads them without chasing
// the list nodes.
struct Portal {
  MapPoint p1, p2;
  std::int32_t sector;
  LineEquation eq;
};

// True unless no straight line crossing q (from its right side to its left)
// can cross r afterwards: r must have an end on or left of q's line (beyond
// q), and q an end on or right of r's line (on the side r is entered from).
bool MayFollow(const Portal& q, const Portal& r) {
  return (q.eq(r.p1) >= 0 || q.eq(r.p2) >= 0) && (r.eq(q.p1) <= 0 || r.eq(q.p2) <= 0);
}

// The bounds of the straight lines that cross q and then r1 (each from its
// right side to its left): beyond r1 they stay on or left of the line
// q.p1->r1.p2 and on or right of q.p2->r1.p1, as long as q and r1 lie on
// the proper sides of those lines (otherwise that bound is not used).
struct Wedge {
  LineEquation left, right;
  bool useLeft = false, useRight = false;
  Wedge(const Portal& q, const Portal& r1) {
    left = LineEquation(q.p1, r1.p2);
    useLeft = left(r1.p1) >= 0 && left(q.p2) <= 0;
    right = LineEquation(q.p2, r1.p1);
    useRight = right(r1.p2) <= 0 && right(q.p1) >= 0;
  }
  // False when r2 lies wholly outside a bound.
  bool Admits(const Portal& r2) const {
    if (useLeft && left(r2.p1) < 0 && left(r2.p2) < 0) return false;
    return !(useRight && right(r2.p1) > 0 && right(r2.p2) > 0);
  }
  // True when every portal with both ends in the box lies wholly outside a bound.
  bool RefusesAll(const LineBlock& box) const {
    return (useLeft && LargestOver(left, box) < 0) || (useRight && SmallestOver(right, box) > 0);
  }
};

// Every portal of `sectors`, numbered sector by sector; first[s] is the
// number of sector s's first portal and first[Count()] the number of portals.
std::vector<Portal> NumberPortals(const model::SectorTable& sectors,
                                  std::vector<std::int32_t>& first) {
  const std::int32_t n = sectors.Count();
  first.assign(static_cast<std::size_t>(n) + 1, 0);
  std::vector<Portal> portals;
  for (std::int32_t s = 0; s < n; ++s) {
    first[s] = static_cast<std::int32_t>(portals.size());
    for (const LineNode* p = sectors[s].portals; p != nullptr; p = p->next) {
      portals.push_back({p->p1, p->p2, p->sector, LineEquation(p->p1, p->p2)});
    }
  }
  first[n] = static_cast<std::int32_t>(portals.size());
  return portals;
}

// The box around the ends of `walls`; empty (min above max) without lines.
MightSee::Box BoxAround(const LineNode* walls) {
  MightSee::Box box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const LineNode* w = walls; w != nullptr; w = w->next) {
    for (const MapPoint p : {w->p1, w->p2}) {
      box.minX = std::min<std::int32_t>(box.minX, p.x);
      box.minY = std::min<std::int32_t>(box.minY, p.y);
      box.maxX = std::max<std::int32_t>(box.maxX, p.x);
      box.maxY = std::max<std::int32_t>(box.maxY, p.y);
    }
  }
  return box;
}

// For each portal r1, the portals r2 of the sector x it leads into with
// MayFollow(r1, r2): this test does not depend on the portal a flood starts
// from, so it is made once for all floods. The portals of each sector x
// have bits in words of their own: the k-th portal of x is bit k of the
// words from wordBase[x] on (wordBase[x + 1] - wordBase[x] of them). The
// followers of r1 are set in the words of x from bits[bitsFirst[r1]] on.
// Each 8 bits of x's words (a byte) have the box around their portals'
// ends, blocks[8 * wordBase[x] + byte], and each word the box around all
// its portals, wordBlocks[wordBase[x] + word].
struct Followers {
  std::vector<std::size_t> wordBase;
  std::vector<std::size_t> bitsFirst;
  std::vector<std::uint64_t> bits;
  std::vector<LineBlock> blocks;
  std::vector<LineBlock> wordBlocks;
};

Followers ListFollowers(const std::vector<Portal>& portals,
                        const std::vector<std::int32_t>& firstOfSector) {
  Followers followers;
  const auto n = static_cast<std::int32_t>(firstOfSector.size()) - 1;
  followers.wordBase.push_back(0);
  for (std::int32_t x = 0; x < n; ++x) {
    const auto count = static_cast<std::size_t>(firstOfSector[x + 1] - firstOfSector[x]);
    followers.wordBase.push_back(followers.wordBase.back() + (count + 63) / 64);
    // The bytes past the last portal have empty boxes; no bit of theirs is ever set.
    const auto end = static_cast<std::size_t>(firstOfSector[x + 1]);
    const auto ends = [&](std::size_t j) { return std::pair(portals[j].p1, portals[j].p2); };
    for (std::size_t byte = 0; byte < (count + 63) / 64 * 8; ++byte) {
      const std::size_t first = static_cast<std::size_t>(firstOfSector[x]) + byte * 8;
      followers.blocks.push_back(BoxOf(first, std::min(first + 8, std::max(first, end)), ends));
    }
    for (std::size_t word = 0; word < (count + 63) / 64; ++word) {
      const std::size_t first = static_cast<std::size_t>(firstOfSector[x]) + word * 64;
      followers.wordBlocks.push_back(BoxOf(first, std::min(first + 64, end), ends));
    }
  }
  for (std::size_t r1 = 0; r1 < portals.size(); ++r1) {
    const std::int32_t x = portals[r1].sector;
    followers.bitsFirst.push_back(followers.bits.size());
    followers.bits.resize(followers.bits.size() + followers.wordBase[x + 1] -
                          followers.wordBase[x]);
    std::uint64_t* words = followers.bits.data() + followers.bitsFirst.back();
    for (std::int32_t r2 = firstOfSector[x]; r2 < firstOfSector[x + 1]; ++r2) {
      if (MayFollow(portals[r1], portals[r2])) sector_bits::Add(words, r2 - firstOfSector[x]);
    }
  }
  return followers;
}

// The flood of one thread, from one portal q at a time. The flood goes from
// portal to portal: a portal r2 may follow r1 on a line that crossed q first
// only when it passes the tests against q, r1 and the pair of them. A portal
// is looked at once per flood: it is pushed when it passes, and a portal
// that fails the test against q alone can never pass in that flood, so it is
// set aside too (its bit in `unseen_` is cleared); only a portal that failed
// the wedge of one r1 is tried again, and then without the test against q,
// which it is known to pass. As each portal is pushed at most once per
// flood, the stack never holds more than all of them. The sets do not
// depend on the order in which portals are tried: a portal is pushed when
// some chain of portals from q leads to it, each passing its tests.
class Flood {
 public:
  Flood(const std::vector<Portal>& portals, const Followers& followers,
        const std::vector<std::int32_t>& firstOfSector)
      : portals_(portals.data()),
        followers_(followers),
        firstOfSector_(firstOfSector.data()),
        passesQ_(portals.size(), -1),
        unseen_(followers.wordBase.back()),
        touched_(firstOfSector.size(), -1),
        stack_(portals.size()) {}

  // Adds to `set` every sector that sight crossing portal `qi` might enter.
  void Fill(std::int32_t qi, std::uint64_t* set) {
    const Portal& q = portals_[qi];
    sector_bits::Add(set, q.sector);
    std::int32_t* const bottom = stack_.data();
    std::int32_t* top = bottom;
    std::uint64_t* unseen = Unseen(qi, q.sector);
    for (std::int32_t ri = firstOfSector_[q.sector]; ri < firstOfSector_[q.sector + 1]; ++ri) {
      if (MayFollow(q, portals_[ri])) {
        sector_bits::Remove(unseen, ri - firstOfSector_[q.sector]);
        *top++ = ri;
      }
    }
    while (top != bottom) {
      const std::int32_t r1i = *--top;
      sector_bits::Add(set, portals_[r1i].sector);
      top = PushFollowers(qi, r1i, top);
    }
  }

 private:
  // The bits of the portals of sector x that flood qi has not set aside
  // yet, all set when the flood first asks.
  std::uint64_t* Unseen(std::int32_t qi, std::int32_t x) {
    std::uint64_t* words = unseen_.data() + followers_.wordBase[x];
    if (touched_[x] != qi) {
      touched_[x] = qi;
      std::fill(words, unseen_.data() + followers_.wordBase[x + 1], ~std::uint64_t{0});
    }
    return words;
  }

  // True when every portal with both ends in `box` lies wholly behind q's
  // line or outside the wedge, so that none of them passes.
  static bool NonePasses(const Portal& q, const Wedge& wedge, const LineBlock& box) {
    return LargestOver(q.eq, box) < 0 || wedge.RefusesAll(box);
  }

  // Pushes onto the stack, whose top is `top`, the followers of r1 that
  // this flood has not set aside yet and that pass the tests against q and
  // the wedge of q and r1; returns the new top. A word or a byte of such
  // followers whose box lies wholly behind q's line or outside the wedge
  // holds none that passes, and is stepped past at once (words are tested
  // only in sectors with more than one).
  std::int32_t* PushFollowers(std::int32_t qi, std::int32_t r1i, std::int32_t* top) {
    const Portal& q = portals_[qi];
    const std::int32_t x = portals_[r1i].sector;
    const std::int32_t first = firstOfSector_[x];
    std::uint64_t* const unseen = Unseen(qi, x);
    const std::uint64_t* const follows = followers_.bits.data() + followers_.bitsFirst[r1i];
    const std::size_t words = followers_.wordBase[x + 1] - followers_.wordBase[x];
    const LineBlock* const boxes = followers_.blocks.data() + 8 * followers_.wordBase[x];
    const LineBlock* const wordBoxes = followers_.wordBlocks.data() + followers_.wordBase[x];
    const Wedge wedge(q, portals_[r1i]);
    for (std::size_t w = 0; w < words; ++w) {
      std::uint64_t bits = follows[w] & unseen[w];
      if (bits == 0 || (words > 1 && NonePasses(q, wedge, wordBoxes[w]))) continue;
      while (bits != 0) {
        const auto byte = static_cast<unsigned>(__builtin_ctzll(bits)) / 8;
        std::uint64_t inByte = bits & (std::uint64_t{0xFF} << (8 * byte));
        bits &= ~inByte;
        if (NonePasses(q, wedge, boxes[8 * w + byte])) continue;
        for (; inByte != 0; inByte &= inByte - 1) {
          const auto k = static_cast<std::int32_t>(64 * w) + __builtin_ctzll(inByte);
          const std::int32_t ri = first + k;
          const Portal& r2 = portals_[ri];
          if (passesQ_[ri] != qi) {
            if (!MayFollow(q, r2)) {
              sector_bits::Remove(unseen, k);
              continue;
            }
            passesQ_[ri] = qi;
          }
          if (wedge.Admits(r2)) {
            sector_bits::Remove(unseen, k);
            *top++ = ri;
          }
        }
      }
    }
    return top;
  }

  const Portal* portals_;
  const Followers& followers_;
  const std::int32_t* firstOfSector_;
  // Per portal, the last flood whose test against q it passed.
  std::vector<std::int32_t> passesQ_;
  std::vector<std::uint64_t> unseen_;
  // Per sector, the last flood that asked for its unseen bits.
  std::vector<std::int32_t> touched_;
  std::vector<std::int32_t> stack_;
};

// A sector with more portals than this (a ring round a whole area) has no
// floods from its own portals: each of their sets holds every sector. A
// pass of a flood through such a sector tests its portals, so theirs are
// the costliest floods, and they narrow little: a path that leaves the
// sector through one of them entered it through the portal of a sector
// before it (unless the path starts there), and the set of that portal
// bounds everything beyond.
// With this limit the search takes 0.1 % more steps on open-arena.wad
// (rings of 731, 338 and 310 portals) and 0.4 % more on freedoom2.wad
// (sectors of up to 225 portals).
constexpr std::int32_t kManyPortals = 128;

// The portals in the order the floods number them, with the nearby portals
// of each sector together (see RoundOrder): the sets do not depend on it,
// but the boxes of a few portals (see Followers) stay small. Sets
// numberAt[i] to the number of the portal at place i.
std::vector<Portal> InFloodOrder(const std::vector<Portal>& portals,
                                 const std::vector<std::int32_t>& firstOfSector,
                                 const std::vector<MightSee::Box>& boxes,
                                 std::vector<std::int32_t>& numberAt) {
  std::vector<std::pair<MapPoint, MapPoint>> ends;
  ends.reserve(portals.size());
  for (const Portal& p : portals) ends.emplace_back(p.p1, p.p2);
  std::vector<std::pair<MapPoint, MapPoint>> corners;
  corners.reserve(boxes.size());
  for (const MightSee::Box& b : boxes) {
    corners.push_back({{static_cast<std::int16_t>(b.minX), static_cast<std::int16_t>(b.minY)},
                       {static_cast<std::int16_t>(b.maxX), static_cast<std::int16_t>(b.maxY)}});
  }
  numberAt = RoundOrder(ends, firstOfSector, corners);
  std::vector<Portal> inOrder;
  inOrder.reserve(portals.size());
  for (const std::int32_t number : numberAt) inOrder.push_back(portals[number]);
  return inOrder;
}

}  // namespace

MightSee::MightSee(const model::SectorTable& sectors, std::size_t maxBytes, int threads) {
  const std::int32_t n = sectors.Count();
  words_ = sector_bits::WordsFor(n);
  const std::vector<Portal> portals = NumberPortals(sectors, first_);
  boxes_.reserve(static_cast<std::size_t>(n));
  for (std::int32_t s = 0; s < n; ++s) boxes_.push_back(BoxAround(sectors[s].walls));
  segments_.reserve(portals.size());
  for (const Portal& p : portals) segments_.push_back({p.p1, p.p2});
  if (portals.size() * words_ * sizeof(std::uint64_t) > maxBytes) return;
  bits_.assign(portals.size() * words_, 0);
  // The places in the floods' order of the portals to flood; the sets of
  // the others are filled here. A sector's portals take the same places in
  // both orders (only their order among themselves differs), so a place is
  // also the number of a portal of the same sector.
  std::vector<std::int32_t> toFlood;
  for (std::int32_t s = 0; s < n; ++s) {
    const bool many = first_[s + 1] - first_[s] > kManyPortals;
    for (std::int32_t i = first_[s]; i < first_[s + 1]; ++i) {
      if (!many) {
        toFlood.push_back(i);
        continue;
      }
      std::uint64_t* set = &bits_[static_cast<std::size_t>(i) * words_];
      for (std::int32_t t = 0; t < n; ++t) sector_bits::Add(set, t);
    }
  }
  std::vector<std::int32_t> numberAt;
  const std::vector<Portal> inOrder = InFloodOrder(portals, first_, boxes_, numberAt);
  const Followers followers = ListFollowers(inOrder, first_);
  // Each thread floods every threads-th portal.
  threads = std::max(1, std::min(threads, 64));
  const auto count = static_cast<std::int32_t>(toFlood.size());
  platform::RunTogether(
      threads,
      [&](int from) {
        Flood flood(inOrder, followers, first_);
        for (std::int32_t k = from; k < count; k += threads) {
          const std::int32_t qi = toFlood[static_cast<std::size_t>(k)];
          flood.Fill(qi, &bits_[static_cast<std::size_t>(numberAt[qi]) * words_]);
        }
      },
      kFloodStack);
  enabled_ = true;
}

}  // namespace zyk::sight
