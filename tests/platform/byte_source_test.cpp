// Reading by position from a file and from memory: the same bytes, bounds and messages.
#include "platform/byte_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/run_end.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::platform {
namespace {

using test::Bytes;

// The text of the run's end when reading fails, or "" when it succeeds.
std::string ReadFailure(const ByteSource& source, std::int64_t pos, std::size_t n) {
  // Sixteen bytes cover the largest n in the cases (13), so callers must keep n at 16 or below.
  unsigned char data[16] = {};
  try {
    // A failed read ends the run by throwing RunEnd instead of returning, so reaching the end of
    // the try means the read succeeded.
    source.ReadAt(pos, data, n, "the directory");
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status(), ExitStatus::kFailure);
    return end.text();
  }
  return "";
}

TEST(ByteSourceTest, FileAndMemoryReadTheSameBytesWithinTheSameBounds) {
  test::TempDir dir;
  const std::string path = dir.File("in.wad");
  const Bytes bytes = {'P', 'W', 'A', 'D', 1, 2, 3, 4, 5, 6, 7, 8};
  test::WriteFile(path, bytes);
  const std::optional<ByteFile> file = ByteFile::Open(path, false);
  ASSERT_TRUE(file.has_value());
  const MemoryBytes memory(path, bytes);
  EXPECT_GE(file->Descriptor(), 0);
  EXPECT_EQ(memory.Descriptor(), -1);  // nothing for the kernel to copy from

  const std::string beyond =
      "Error: the directory lies beyond the end of the file " + path + ".\r\n";
  // A read is inside when 0 <= pos and pos + n <= 12. {12, 0} reads nothing at the very end and
  // passes, while {13, 0} does not. {INT64_MAX, 1} overflows a plain pos + n, yet it must still be
  // reported as beyond.
  const struct {
    std::int64_t pos;
    std::size_t n;
    bool inside;
  } cases[] = {
      {4, 8, true},   {12, 0, true},  {0, 12, true},         {-1, 1, false},        {13, 0, false},
      {11, 2, false}, {0, 13, false}, {INT64_MAX, 1, false}, {INT64_MIN, 0, false},
  };
  // Dereferencing the optional is valid only because the ASSERT above stopped the test when
  // opening failed.
  const ByteSource* const sources[] = {&*file, &memory};
  for (const ByteSource* source : sources) {
    const char* kind = source == &memory ? "memory" : "file";
    EXPECT_EQ(source->Size(), 12) << kind;
    EXPECT_EQ(source->Name(), path) << kind;
    for (const auto& c : cases) {
      EXPECT_EQ(ReadFailure(*source, c.pos, c.n), c.inside ? "" : beyond)
          << kind << " at " << c.pos << ", " << c.n << " bytes";
    }
    unsigned char data[8] = {};
    // Bytes 4 to 11 are the eight values after the "PWAD" tag.
    source->ReadAt(4, data, 8, "the directory");
    EXPECT_EQ(Bytes(data, data + 8), Bytes(bytes.begin() + 4, bytes.end())) << kind;
  }
}

TEST(ByteSourceTest, AFileThatShrankSinceItWasOpenedEndsTheRunWithAMessage) {
  test::TempDir dir;
  const std::string path = dir.File("in.wad");
  test::WriteFile(path, Bytes(12, 7));
  const std::optional<ByteFile> file = ByteFile::Open(path, false);
  ASSERT_TRUE(file.has_value());
  // The range 4 + 8 = 12 still passes the bounds check, so the shortfall appears only when the
  // bytes are read. This gives the unexpected-end message, not the beyond one.
  ASSERT_EQ(truncate(path.c_str(), 6), 0);
  EXPECT_EQ(ReadFailure(*file, 4, 8),
            "Error: unable to read the directory from " + path + " (unexpected end of file).\r\n");
}

}  // namespace
}  // namespace zyk::platform
