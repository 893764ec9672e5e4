// A directed line in a singly linked list, and the pool its nodes come from.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/map_point.h"

namespace zyk::model {

// One directed line of a sector's `portals` or `walls` list. The sector the
// list belongs to lies on the right-hand side when walking from p1 to p2.
struct LineNode {
  MapPoint p1;
  MapPoint p2;
  // In a `portals` list: the sector on the far side. In a `walls` list: the
  // sector the line was built for. -1 in a fresh node.
  std::int32_t sector = -1;
  LineNode* next = nullptr;
};

// Hands out LineNodes from large blocks and takes disposed ones back on a
// free list, so building and merging lists costs no allocation per node.
// Every node lives until the pool is destroyed.
class LinePool {
 public:
  LinePool() = default;
  LinePool(const LinePool&) = delete;
  LinePool& operator=(const LinePool&) = delete;

  // A fresh node: p1 = p2 = (0,0), sector -1, next none.
  LineNode* New() {
    LineNode* node = free_;
    if (node != nullptr) {
      free_ = node->next;
    } else {
      if (used_ == kBlockSize || blocks_.empty()) {
        blocks_.push_back(std::make_unique<LineNode[]>(kBlockSize));
        used_ = 0;
      }
      node = &blocks_.back()[used_++];
    }
    *node = LineNode{};
    return node;
  }

  // Returns a node to the pool; the caller no longer uses it.
  void Dispose(LineNode* node) {
    node->sector = -2;  // marks a disposed node for debugging
    node->next = free_;
    free_ = node;
  }

 private:
  static constexpr int kBlockSize = 4096;
  std::vector<std::unique_ptr<LineNode[]>> blocks_;
  int used_ = 0;
  LineNode* free_ = nullptr;
};

}  // namespace zyk::model
