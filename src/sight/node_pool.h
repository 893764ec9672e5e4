// The pool that view-chain nodes come from, released level by level, and
// the checks of the poison build (-DZYK_POISON_NODES=ON).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sight/view_node.h"

namespace zyk::sight {

// Level value written into a disposed node in the poison build; no live
// node ever carries it.
inline constexpr std::int16_t kPoisonLevel = INT16_MIN;

// Aborts the process with a message naming the node: a chain read reached
// a disposed node. Only the poison build calls it.
[[noreturn]] void ReportPoisonedRead(const ViewNode* node, const char* where);

// Returns `node` unchanged; in the poison build first aborts when it is a
// disposed node. Every read of a chain node goes through it.
template <typename Node>
inline Node* Live(Node* node, const char* where = "chain read") {
#ifdef ZYK_POISON_NODES
  if (node != nullptr && node->level == kPoisonLevel) ReportPoisonedRead(node, where);
#else
  (void)where;
#endif
  return node;
}

// Hands out ViewNodes from large blocks like a stack: a caller takes a Mark
// before the nodes of a search level are made and Releases it when that
// level has ended, which returns every node made since in one step. No
// allocation once the blocks have grown to the deepest search.
//
// In the poison build Dispose overwrites a node so that any later read
// aborts, Release aborts when a node made since the mark is still live (it
// could still be linked), and released nodes are not handed out again until
// ReleaseAll (the end of a source line, when no chain is left) or until the
// quarantine holds more than kPoisonQuarantine nodes, so that the pool cannot
// hide a read of a disposed node behind a fresh one.
class NodePool {
 public:
  using Mark = std::size_t;

  NodePool() = default;
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  // A node for `point` made by `level`, with next none.
  ViewNode* New(model::MapPoint point, std::int16_t level) {
    if (top_ == capacity_) Grow();
    ViewNode* node = &blocks_[top_ >> kBlockShift][top_ & (kBlockSize - 1)];
    ++top_;
    node->point = point;
    node->next = nullptr;
    node->level = level;
    return node;
  }

  // Marks a node as gone; its memory returns at the next Release below it.
  void Dispose(ViewNode* node) {
#ifdef ZYK_POISON_NODES
    Live(node, "dispose of a disposed node");
    node->level = kPoisonLevel;
    node->next = reinterpret_cast<ViewNode*>(std::uintptr_t{0xDEADDEADDEADDEAD});
    node->point = {-32768, -32768};
#else
    (void)node;
#endif
  }

  Mark Top() const { return top_; }

  // Returns every node made since `mark`; all of them must be disposed.
  void Release(Mark mark) {
#ifdef ZYK_POISON_NODES
    CheckDisposed(mark);
    if (top_ <= kPoisonQuarantine) return;
    ++quarantineFlushes_;
#endif
    top_ = mark;
  }

  // Returns every node; all of them must be disposed.
  void ReleaseAll() {
#ifdef ZYK_POISON_NODES
    CheckDisposed(0);
#endif
    top_ = 0;
  }

  // Most nodes held at once since the pool was made.
  std::size_t Capacity() const { return capacity_; }
  // Poison build: how often the quarantine was emptied early (0 means no
  // node was ever handed out again before the end of its source line).
  std::size_t QuarantineFlushes() const { return quarantineFlushes_; }

 private:
  static constexpr int kBlockShift = 12;
  static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockShift;
  static constexpr std::size_t kPoisonQuarantine = std::size_t{1} << 24;

  void Grow();
  void CheckDisposed(Mark mark) const;

  std::vector<std::unique_ptr<ViewNode[]>> blocks_;
  std::size_t top_ = 0;
  std::size_t capacity_ = 0;
  std::size_t quarantineFlushes_ = 0;
};

}  // namespace zyk::sight
