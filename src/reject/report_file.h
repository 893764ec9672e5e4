// The .RPT report: every pair cleared at or beyond a given sight-path length.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace zyk::reject {

// A report file with its header line; lines end with CR LF. A failed create
// or write ends the run with a message naming the file.
class ReportFile {
 public:
  // Creates (or overwrites) `path` and writes the header for `reportDistance`.
  ReportFile(std::string path, std::int16_t reportDistance);
  ~ReportFile();
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  // Writes the line "from,to".
  void WritePair(std::int32_t from, std::int32_t to);
  // Flushes and closes the file; a failure ends the run.
  void Close();

 private:
  void Fail(const char* what);
  std::string path_;
  std::FILE* file_ = nullptr;
};

}  // namespace zyk::reject
