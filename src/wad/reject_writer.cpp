// Saving the REJECT lump: in place, or with the data behind it moved.
#include "wad/reject_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/run_end.h"
#include "platform/console.h"
#include "platform/replacement_file.h"

namespace zyk::wad {

namespace {

constexpr std::size_t kChunk = 1 << 20;

// Copies bytes [from, to) of the input to position `at` of the new file, in
// the kernel where the input is an open file and the kernel can, else
// through a buffer (which also reports a source that ended early as a read
// error).
void CopyRange(const platform::ByteSource& source, platform::ReplacementFile& out,
               std::int64_t from, std::int64_t to, std::int64_t at) {
  bool inKernel = source.Descriptor() >= 0;
  std::vector<unsigned char> buffer;
  while (from < to) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(to - from, kChunk));
    if (inKernel) {
      const std::size_t copied = out.CopyFrom(source.Descriptor(), from, at, n);
      from += static_cast<std::int64_t>(copied);
      at += static_cast<std::int64_t>(copied);
      inKernel = copied == n;
      continue;
    }
    if (buffer.empty()) buffer.resize(kChunk);
    source.ReadAt(from, buffer.data(), n, "the WAD data");
    out.WriteAt(at, buffer.data(), n);
    from += static_cast<std::int64_t>(n);
    at += static_cast<std::int64_t>(n);
  }
}

// A REJECT lump too small for the table: it grows to `needed` bytes, and
// everything from the old lump on moves `delta` bytes towards the end.
struct Growth {
  std::int64_t rejectPos;
  std::int64_t needed;
  std::int64_t delta;
};

// Fills the new file with the input moved apart at the old lump; the bytes
// in between keep what stood there (zero where the old file ended).
void CopyWithGap(const InputWad& wad, const std::string& target, const Growth& growth,
                 platform::ReplacementFile& out) {
  const std::int64_t length = wad.source().Size();
  if (length + growth.delta > INT32_MAX) {
    Lines lines;
    lines << "Error: the new REJECT lump would make " + target + " larger than a WAD file can be.";
    throw Failure(lines);
  }
  out.Resize(length + growth.delta);
  CopyRange(wad.source(), out, 0, std::min(length, growth.rejectPos + growth.delta), 0);
  CopyRange(wad.source(), out, growth.rejectPos, length, growth.rejectPos + growth.delta);
}

// Moves the header's directory offset when the directory lay behind the old
// lump; returns where the directory now starts.
std::int32_t MoveDirectoryOffset(std::int32_t dirOffset, const Growth& growth,
                                 platform::ReplacementFile& out) {
  if (dirOffset < growth.rejectPos) return dirOffset;
  dirOffset = static_cast<std::int32_t>(dirOffset + growth.delta);
  unsigned char field[4];
  WriteI32(field, dirOffset);
  out.WriteAt(8, field, 4);
  return dirOffset;
}

// Corrects every entry of the directory at `dirOffset` in the new file (as
// many as its header counts): lumps behind the old REJECT moved by delta,
// and the level's REJECT keeps its position with the new size.
void CorrectDirectory(const InputWad& wad, std::int32_t dirOffset, const Growth& growth,
                      platform::ReplacementFile& out) {
  const std::int64_t newLength = wad.source().Size() + growth.delta;
  unsigned char header[kHeaderSize];
  out.ReadAt(0, header, kHeaderSize);
  const std::int32_t dirCount = ReadI32(header + 4);
  const LumpName rejectName = MakeLumpName("REJECT");
  for (std::int32_t i = 0; i < dirCount; ++i) {
    const std::int64_t at = static_cast<std::int64_t>(dirOffset) + std::int64_t{kDirEntrySize} * i;
    if (at < 0 || at + kDirEntrySize > newLength) {
      Lines lines;
      lines << "Error: the directory of " + wad.source().Name() + " lies outside the file.";
      throw Failure(lines);
    }
    unsigned char raw[kDirEntrySize];
    out.ReadAt(at, raw, kDirEntrySize);
    WadDirEntry entry = DecodeDirEntry(raw);
    if (entry.filePos >= growth.rejectPos) {
      entry.filePos = static_cast<std::int32_t>(entry.filePos + growth.delta);
    }
    if (entry.lumpName == rejectName && entry.filePos == growth.rejectPos + growth.delta) {
      entry.lumpSize = static_cast<std::int32_t>(growth.needed);
      entry.filePos = static_cast<std::int32_t>(entry.filePos - growth.delta);
    }
    WriteI32(raw, entry.filePos);
    WriteI32(raw + 4, entry.lumpSize);
    out.WriteAt(at, raw, kDirEntrySize);
  }
}

// Writes the table over the start of the lump at `rejectPos` (`rejectSize`
// bytes), then 255 for the rest of it.
void WriteTable(std::span<const std::uint8_t> table, std::int64_t rejectPos,
                std::int64_t rejectSize, platform::ReplacementFile& out) {
  const auto needed = static_cast<std::int64_t>(table.size());
  out.WriteAt(rejectPos, table.data(), table.size());
  if (rejectSize > needed) {
    const std::vector<unsigned char> padding(static_cast<std::size_t>(rejectSize - needed), 0xFF);
    out.WriteAt(rejectPos + needed, padding.data(), padding.size());
  }
}

}  // namespace

void SaveReject(const InputWad& wad, const std::string& target, std::span<const std::uint8_t> table,
                platform::Console& console) {
  const LevelLumps& lumps = wad.lumps();
  const auto needed = static_cast<std::int64_t>(table.size());
  platform::ReplacementFile out(target);
  if (needed > lumps.reject.size) {
    console.PrintLine("Previous REJECT size wrong. Relocating REJECT map.");
    const Growth growth{lumps.reject.pos, needed, needed - lumps.reject.size};
    CopyWithGap(wad, target, growth, out);
    const std::int32_t dirOffset = MoveDirectoryOffset(lumps.dirOffset, growth, out);
    CorrectDirectory(wad, dirOffset, growth, out);
    WriteTable(table, lumps.reject.pos, needed, out);
  } else {
    CopyRange(wad.source(), out, 0, wad.source().Size(), 0);
    WriteTable(table, lumps.reject.pos, lumps.reject.size, out);
  }
  out.Commit();
}

}  // namespace zyk::wad
