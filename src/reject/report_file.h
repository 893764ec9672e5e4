// The .RPT report: every pair first seen along a sight path of at least a given length.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "base/stop_flag.h"
#include "sight/sweep_observer.h"

namespace zyk::reject {

// A report file with its header line; lines end with CR LF. It hears of the
// pairs to list from the sweep, row by row in sector order. A failed create
// ends the run with a message naming the file; a failed write stops the
// sweep (through `stop`) and Close then ends the run with that message.
class ReportFile final : public sight::SweepObserver {
 public:
  // Creates (or overwrites) `path`.
  ReportFile(std::string path, StopFlag& stop);
  // The header of a level's list: pairs seen along paths longer than `reportLength`.
  void WriteHeader(std::int16_t reportLength);
  // The heading of a level's part in a report of several levels.
  void WriteLevelName(const std::string& level);
  // Writes the text as given (lines ending with CR LF).
  void WriteText(const std::string& text);
  ~ReportFile() override;
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  // Writes the line "from,to" for every pair of the row.
  void WritePairs(std::int32_t from, std::span<const std::int32_t> far);
  void RowWritten(std::int32_t from, std::span<const std::int32_t> far) override {
    WritePairs(from, far);
  }
  // True once a write has failed.
  bool Failed() const { return !failure_.empty(); }
  // Flushes and closes the file; ends the run when a write failed, now or before.
  void Close();

 private:
  // Ends the run: `what` ("create", "write") failed with the system's reason.
  [[noreturn]] void Fail(const char* what) const;
  [[noreturn]] void Throw(const std::string& what, const std::string& reason) const;
  void NoteFailure(const char* what);
  std::string path_;
  std::FILE* file_ = nullptr;
  StopFlag& stop_;
  // What failed ("write"), with the system's reason; empty while all is well.
  std::string failure_;
  std::string reason_;
};

}  // namespace zyk::reject
