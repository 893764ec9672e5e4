// Bytes read by position from a file or from memory: where a WAD is read from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zyk::platform {

// Bytes read by position. A read outside the bytes, or one that fails, ends
// the run with a message naming the source and what was being read.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  virtual std::int64_t Size() const = 0;
  // The name in messages: a file's path.
  virtual const std::string& Name() const = 0;
  // The open file behind the bytes, for copies made by the kernel; -1 when
  // there is none.
  virtual int Descriptor() const { return -1; }

  // Reads exactly n bytes at pos; `what` names the data in the message
  // ("the directory", "lump SECTORS", ...) when they lie beyond the end of
  // the source or the read fails.
  void ReadAt(std::int64_t pos, void* data, std::size_t n, std::string_view what) const;

 protected:
  ByteSource() = default;
  ByteSource(const ByteSource&) = default;
  ByteSource& operator=(const ByteSource&) = default;

  // Reads n bytes at pos, all of which lie inside the source.
  virtual void ReadInside(std::int64_t pos, void* data, std::size_t n,
                          std::string_view what) const = 0;
};

// Bytes held in memory under a name (a WAD built by a test, a fuzzer's input).
class MemoryBytes final : public ByteSource {
 public:
  MemoryBytes(std::string name, std::vector<std::uint8_t> bytes)
      : name_(std::move(name)), bytes_(std::move(bytes)) {}

  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  const std::string& Name() const override { return name_; }

 private:
  void ReadInside(std::int64_t pos, void* data, std::size_t n,
                  std::string_view what) const override;

  std::string name_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace zyk::platform
