// Saving the REJECT lump: in place, or with the data behind it moved.
#include "wad/reject_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/console.h"
#include "platform/replacement_file.h"
#include "base/run_end.h"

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

}  // namespace

void SaveReject(const InputWad& wad, const std::string& target,
                std::span<const std::uint8_t> table, platform::Console& console) {
  const LevelLumps& lumps = wad.lumps();
  const std::int64_t length = wad.source().Size();
  const std::int64_t rejectPos = lumps.reject.pos;
  std::int64_t rejectSize = lumps.reject.size;
  const auto needed = static_cast<std::int64_t>(table.size());

  platform::ReplacementFile out(target);
  if (needed > rejectSize) {
    console.PrintLine("Previous REJECT size wrong. Relocating REJECT map.");
    const std::int64_t delta = needed - rejectSize;
    if (length + delta > INT32_MAX) {
      Lines lines;
      lines << "Error: the new REJECT lump would make " + target +
                   " larger than a WAD file can be.";
      throw Failure(lines);
    }
    // Everything from the old lump on moves by delta; the bytes in between
    // keep what stood there (zero where the old file ended).
    out.Resize(length + delta);
    CopyRange(wad.source(), out, 0, std::min(length, rejectPos + delta), 0);
    CopyRange(wad.source(), out, rejectPos, length, rejectPos + delta);

    unsigned char header[kHeaderSize];
    out.ReadAt(0, header, kHeaderSize);
    const std::int32_t dirCount = ReadI32(header + 4);
    std::int32_t dirOffset = lumps.dirOffset;
    if (dirOffset >= rejectPos) {
      dirOffset = static_cast<std::int32_t>(dirOffset + delta);
      unsigned char field[4];
      WriteI32(field, dirOffset);
      out.WriteAt(8, field, 4);
    }
    rejectSize = needed;
    const LumpName rejectName = MakeLumpName("REJECT");
    for (std::int32_t i = 0; i < dirCount; ++i) {
      const std::int64_t at = static_cast<std::int64_t>(dirOffset) + std::int64_t{kDirEntrySize} * i;
      if (at < 0 || at + kDirEntrySize > length + delta) {
        Lines lines;
        lines << "Error: the directory of " + wad.source().Name() + " lies outside the file.";
        throw Failure(lines);
      }
      unsigned char raw[kDirEntrySize];
      out.ReadAt(at, raw, kDirEntrySize);
      WadDirEntry entry = DecodeDirEntry(raw);
      if (entry.filePos >= rejectPos) entry.filePos = static_cast<std::int32_t>(entry.filePos + delta);
      if (entry.lumpName == rejectName && entry.filePos == rejectPos + delta) {
        entry.lumpSize = static_cast<std::int32_t>(needed);
        entry.filePos = static_cast<std::int32_t>(entry.filePos - delta);
      }
      WriteI32(raw, entry.filePos);
      WriteI32(raw + 4, entry.lumpSize);
      out.WriteAt(at, raw, kDirEntrySize);
    }
  } else {
    CopyRange(wad.source(), out, 0, length, 0);
  }

  // The table, then 255 for the rest of a larger old lump.
  out.WriteAt(rejectPos, table.data(), table.size());
  if (rejectSize > needed) {
    const std::vector<unsigned char> padding(static_cast<std::size_t>(rejectSize - needed), 0xFF);
    out.WriteAt(rejectPos + needed, padding.data(), padding.size());
  }
  out.Commit();
}

}  // namespace zyk::wad
