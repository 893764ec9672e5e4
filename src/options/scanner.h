// The option-file character scanner: one byte at a time, line ends, end of file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zyk::options {

inline constexpr unsigned char kCarriageReturn = 13;
inline constexpr unsigned char kLineFeed = 10;
inline constexpr unsigned char kTab = 9;
// Ctrl-Z: ends the file wherever it stands; also what a read past the end
// returns.
inline constexpr unsigned char kEndOfFile = 26;

// Reads the bytes of one option file. A line ends with CR LF, a lone LF
// (files written on Linux) or a lone CR; a CR LF is one line end.
class Scanner {
 public:
  explicit Scanner(std::string_view bytes) : bytes_(bytes) {}

  // True when no character is left: the physical end, or a Ctrl-Z next.
  bool Ended() const { return pos_ >= bytes_.size() || Byte(pos_) == kEndOfFile; }

  // The next character without reading it; kEndOfFile when Ended().
  unsigned char Peek() const { return Ended() ? kEndOfFile : Byte(pos_); }

  // Reads one character; at the end returns kEndOfFile and stays there.
  unsigned char Read() {
    if (Ended()) {
      advanced_ = false;
      return kEndOfFile;
    }
    advanced_ = true;
    return Byte(pos_++);
  }

  // Undoes the last Read when it returned a character of the file. Used to
  // leave a lone LF for the code that counts lines.
  void PutBack() {
    if (advanced_ && pos_ > 0) --pos_;
    advanced_ = false;
  }

  // Reads the next character unless it is a line feed, which stays for the
  // line counter; returns the character either way.
  unsigned char ReadKeepingLineFeed() {
    const unsigned char c = Read();
    if (c == kLineFeed) PutBack();
    return c;
  }

  // True when the current line has ended: the next character is a CR, an
  // LF, or the file has ended.
  bool LineEnded() const {
    const unsigned char c = Peek();
    return c == kCarriageReturn || c == kLineFeed || c == kEndOfFile;
  }

  // Discards characters up to and including the next line end (a CR with
  // the LF right after it, or a lone LF); at the end of the file it does
  // nothing.
  void SkipRestOfLine();

  // The word the reader stopped at, for error reports: the run of
  // characters other than space, TAB, comma and line ends that holds the
  // last character read, or else the nearest one before it on the same
  // line; at most 40 characters; empty when the line has none.
  std::string WordAtFault() const;

 private:
  unsigned char Byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[i]); }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool advanced_ = false;
};

inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace zyk::options
