// The new contents of a WAD as edits over its old bytes, written out in one piece at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/byte_source.h"
#include "platform/replacement_file.h"

namespace zyk::wad {

// A file's new contents as a list of pieces: runs of the old bytes (read
// from the source, copied in the kernel where it can) and runs of new
// bytes. Edits change the list only; nothing is read or written but the
// bytes asked for, until WriteTo writes the whole new file.
class WadEdit {
 public:
  // The unchanged contents of `source`, which must outlive the edit.
  explicit WadEdit(const platform::ByteSource& source);

  std::int64_t Size() const { return size_; }
  // Reads n bytes of the new contents at pos (which must lie inside).
  void ReadAt(std::int64_t pos, void* data, std::size_t n) const;
  // Replaces the `length` bytes at `pos` by `bytes`: the contents behind
  // them move by the difference of the two lengths.
  void Replace(std::int64_t pos, std::int64_t length, std::vector<std::uint8_t> bytes);
  // Writes the new contents into `out`, from position 0.
  void WriteTo(platform::ReplacementFile& out) const;

 private:
  struct Piece {
    std::int64_t length = 0;
    // Where the piece's bytes stand in the source, or -1 for new bytes.
    std::int64_t sourcePos = -1;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::int64_t bytesPos = 0;
  };
  // Splits the pieces so that one starts at `pos` (0 <= pos <= Size());
  // returns its index (the number of pieces when pos is Size()).
  std::size_t SplitAt(std::int64_t pos);
  void CopySource(platform::ReplacementFile& out, std::int64_t from, std::int64_t length,
                  std::int64_t at) const;

  const platform::ByteSource& source_;
  std::vector<Piece> pieces_;
  std::int64_t size_ = 0;
};

}  // namespace zyk::wad
