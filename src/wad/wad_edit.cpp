// The piece list of a WAD's new contents: reading, replacing, and writing it out.
#include "wad/wad_edit.h"

#include <algorithm>
#include <cstring>

namespace zyk::wad {

namespace {

// Copies run in chunks of 1 MiB.
constexpr std::size_t kChunk = 1 << 20;

}  // namespace

// The contents start as one piece covering the whole source; an empty source has no pieces. A
// piece whose sourcePos is -1 takes its bytes from a shared buffer at bytesPos.
WadEdit::WadEdit(const platform::ByteSource& source) : source_(source), size_(source.Size()) {
  if (size_ > 0) pieces_.push_back({size_, 0, nullptr, 0});
}

// Walks the running start of each piece and returns the index of the piece that starts at pos,
// splitting any piece that pos falls inside. A 100-byte piece split at 30 becomes pieces of 30 and
// 70 bytes, and the index of the 70-byte piece is returned. A pos at or past the end returns the
// piece count.
std::size_t WadEdit::SplitAt(std::int64_t pos) {
  std::int64_t start = 0;
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    const Piece piece = pieces_[i];
    if (pos == start) return i;
    if (pos < start + piece.length) {
      const std::int64_t head = pos - start;
      Piece tail = piece;
      tail.length = piece.length - head;
      // Source pieces advance their source position. bytesPos is advanced as well, but it is only
      // read for buffer pieces.
      if (tail.sourcePos >= 0) tail.sourcePos += head;
      tail.bytesPos += head;
      pieces_[i].length = head;
      pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
      return i + 1;
    }
    start += piece.length;
  }
  return pieces_.size();
}

void WadEdit::Replace(std::int64_t pos, std::int64_t length, std::vector<std::uint8_t> bytes) {
  const std::size_t first = SplitAt(pos);
  // The second split inserts only at or after index first, so first stays valid.
  const std::size_t last = SplitAt(pos + length);
  pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(first),
                pieces_.begin() + static_cast<std::ptrdiff_t>(last));
  size_ -= length;
  // Empty bytes make the call a pure deletion.
  if (bytes.empty()) return;
  const auto length2 = static_cast<std::int64_t>(bytes.size());
  // The buffer is shared, so pieces later split from this one keep pointing into the same bytes.
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(first),
                 Piece{length2, -1, std::move(shared), 0});
  size_ += length2;
}

void WadEdit::ReadAt(std::int64_t pos, void* data, std::size_t n) const {
  auto* out = static_cast<unsigned char*>(data);
  std::int64_t start = 0;
  for (const Piece& piece : pieces_) {
    if (n == 0) return;
    const std::int64_t end = start + piece.length;
    // Pieces that end at or before pos are skipped. Once reading starts, pos moves with the data,
    // so each following piece is read from its start.
    if (pos < end) {
      const std::int64_t offset = pos - start;
      const auto take = static_cast<std::size_t>(
          std::min<std::int64_t>(piece.length - offset, static_cast<std::int64_t>(n)));
      if (piece.sourcePos >= 0) {
        source_.ReadAt(piece.sourcePos + offset, out, take, "the WAD data");
      } else {
        std::memcpy(out, piece.bytes->data() + piece.bytesPos + offset, take);
      }
      out += take;
      pos += static_cast<std::int64_t>(take);
      n -= take;
    }
    start = end;
  }
}

void WadEdit::CopySource(platform::ReplacementFile& out, std::int64_t from, std::int64_t length,
                         std::int64_t at) const {
  // In the kernel where the source is an open file and the kernel can, else
  // through a buffer (which also reports a source that ended early).
  bool inKernel = source_.Descriptor() >= 0;
  std::vector<unsigned char> buffer;
  const std::int64_t to = from + length;
  while (from < to) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(to - from, kChunk));
    if (inKernel) {
      const std::size_t copied = out.CopyFrom(source_.Descriptor(), from, at, n);
      from += static_cast<std::int64_t>(copied);
      at += static_cast<std::int64_t>(copied);
      // A short kernel copy switches the rest of the range to the buffered path.
      inKernel = copied == n;
      continue;
    }
    // The buffer is allocated only when the buffered path is first used.
    if (buffer.empty()) buffer.resize(kChunk);
    source_.ReadAt(from, buffer.data(), n, "the WAD data");
    out.WriteAt(at, buffer.data(), n);
    from += static_cast<std::int64_t>(n);
    at += static_cast<std::int64_t>(n);
  }
}

void WadEdit::WriteTo(platform::ReplacementFile& out) const {
  std::int64_t at = 0;
  // Pieces are written back to back from offset 0: source pieces through CopySource, buffer pieces
  // directly.
  for (const Piece& piece : pieces_) {
    if (piece.sourcePos >= 0) {
      CopySource(out, piece.sourcePos, piece.length, at);
    } else {
      out.WriteAt(at, piece.bytes->data() + piece.bytesPos, static_cast<std::size_t>(piece.length));
    }
    at += piece.length;
  }
}

}  // namespace zyk::wad
