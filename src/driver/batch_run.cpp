// Levels computed side by side on worker threads that also help each other's sweeps.
#include "driver/batch_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "base/run_end.h"
#include "base/stop_flag.h"
#include "display/batch_lines.h"
#include "display/check_lines.h"
#include "driver/help_board.h"
#include "driver/level_check.h"
#include "driver/level_outcome.h"
#include "driver/level_work.h"
#include "driver/picture_step.h"
#include "platform/files.h"
#include "platform/threads.h"
#include "reject/prepare.h"
#include "reject/report_file.h"
#include "reject/self_referencing.h"
#include "sight/parallel_sweep.h"
#include "sight/shared_sweep.h"
#include "wad/reject_writer.h"

namespace zyk::driver {

namespace {

using Clock = std::chrono::steady_clock;

// Collects the pairs a level's sweep reports, for the report file.
class PairCollector final : public sight::SweepObserver {
 public:
  explicit PairCollector(LevelOutcome& outcome) : outcome_(outcome) {}
  void RowWritten(std::int32_t from, std::span<const std::int32_t> far) override {
    for (const std::int32_t to : far) outcome_.reported.emplace_back(from, to);
  }

 private:
  LevelOutcome& outcome_;
};

// The level's warning lines (its standard error text, which ends every
// line with CR LF), each with LF alone.
std::vector<std::string> WarningLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    while (!line.empty() && (line.back() == '\r' || line.front() == '\r')) {
      line.erase(line.back() == '\r' ? line.size() - 1 : 0, 1);
    }
    if (!line.empty()) lines.push_back(line);
    begin = end + 1;
  }
  return lines;
}

// Ends the run with a level's error, its text headed by the level's name.
[[noreturn]] void ThrowNamed(const wad::LevelMarker& level, std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const RunEnd& end) {
    throw RunEnd(end.status(), "Level " + wad::LumpNameText(level.name) + ":\r\n" + end.text());
  }
}

display::LevelFigures FiguresOf(const LevelOutcome& outcome) {
  display::LevelFigures figures;
  figures.name = wad::LumpNameText(outcome.marker.name);
  figures.sectors = outcome.sectors;
  figures.visiblePairs = outcome.visiblePairs;
  for (const std::string& line : WarningLines(outcome.warnings)) {
    if (line.rfind("Warning:", 0) == 0) ++figures.warnings;
  }
  figures.seconds = outcome.seconds;
  return figures;
}

class Batch {
 public:
  Batch(const RunSettings& settings, const std::vector<wad::LevelMarker>& levels,
        platform::Console& console, platform::Keyboard& keyboard)
      : settings_(settings), console_(console), keyboard_(keyboard), outcomes_(levels.size()) {
    for (std::size_t i = 0; i < levels.size(); ++i) outcomes_[i].marker = levels[i];
  }

  ExitStatus Execute(wad::InputWad& wad) {
    CheckLevels();
    const Clock::time_point start = Clock::now();
    Compute();
    for (const LevelOutcome& outcome : outcomes_) {
      if (outcome.failure) ThrowNamed(outcome.marker, outcome.failure);
    }
    if (stop_.Requested()) throw Stopped();
    if (!settings_.check) Save(wad);
    WriteReport();
    for (const LevelOutcome& outcome : outcomes_) {
      WritePicture(settings_, wad::LumpNameText(outcome.marker.name), true, outcome.picture);
    }
    std::vector<display::LevelFigures> figures;
    for (const LevelOutcome& outcome : outcomes_) figures.push_back(FiguresOf(outcome));
    const double seconds = SecondsSince(start);
    if (settings_.check) return TellCheckTotal(seconds);
    console_.WriteResult(display::TotalLine(figures, seconds, settings_.outputName));
    return ExitStatus::kSuccess;
  }

 private:
  static double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  void CheckLevels();
  ExitStatus TellCheckTotal(double seconds);
  void Compute();
  void Work();
  void Process(LevelOutcome& outcome);
  void Sweep(LevelWork& work, LevelOutcome& outcome, LevelCheck* check);
  void Finish(LevelOutcome& outcome);
  void TellInOrder();
  bool AwaitLevel(const LevelOutcome& outcome);
  void Save(wad::InputWad& wad);
  void WriteReport();

  const RunSettings& settings_;
  platform::Console& console_;
  platform::Keyboard& keyboard_;
  std::vector<LevelOutcome> outcomes_;
  StopFlag stop_;
  HelpBoard board_;
  std::atomic<std::size_t> nextLevel_{0};
  std::atomic<std::size_t> levelsDone_{0};
  std::mutex mutex_;
  std::condition_variable levelDone_;
};

// Every level's lumps are found and sound before any work starts, so that a
// level that cannot be processed ends the run at once.
void Batch::CheckLevels() {
  for (LevelOutcome& outcome : outcomes_) {
    try {
      std::string ignored;
      platform::Console quiet(&ignored, &ignored);
      wad::InputWad wad(quiet, settings_.inputName, false);
      LevelWork work(settings_, outcome.marker, wad, quiet, nullptr);
      work.LocateLumps();
      work.CheckSectorCount();
    } catch (...) {
      ThrowNamed(outcome.marker, std::current_exception());
    }
  }
}

// The verdicts' total: how many levels have unsafe pairs, and the status.
ExitStatus Batch::TellCheckTotal(double seconds) {
  std::vector<reject::TableCheck> checks;
  for (const LevelOutcome& outcome : outcomes_) checks.push_back(outcome.check);
  console_.WriteResult(display::CheckTotalLine(checks, seconds));
  return reject::CheckStatus(checks) == reject::kCheckUnsafeStatus ? ExitStatus::kUnsafe
                                                                   : ExitStatus::kSuccess;
}

// The worker threads take the levels in order, while this thread tells the
// finished ones; a worker with no level left helps the sweeps of others.
void Batch::Compute() {
  platform::ThreadGroup workers;
  const int threads = platform::ConfiguredThreads();
  for (int i = 0; i < threads; ++i) {
    if (!workers.Start([this] { Work(); }, sight::kSearchStack)) break;
  }
  if (workers.Size() == 0) Work();
  TellInOrder();
  board_.Notify();
}

void Batch::Work() {
  for (;;) {
    const std::size_t i = nextLevel_.fetch_add(1);
    if (i < outcomes_.size()) {
      if (!stop_.Requested()) Process(outcomes_[i]);
      Finish(outcomes_[i]);
      continue;
    }
    if (sight::SharedSweep* sweep = board_.Hold()) {
      sweep->Help(stop_);
      board_.Release(*sweep);
      continue;
    }
    if (stop_.Requested() || levelsDone_.load() == outcomes_.size()) return;
    board_.AwaitChange(std::chrono::milliseconds(20));
  }
}

void Batch::Process(LevelOutcome& outcome) {
  const Clock::time_point start = Clock::now();
  try {
    std::string text;
    platform::Console console(&text, &outcome.warnings);
    wad::InputWad wad(console, settings_.inputName, false);
    LevelWork work(settings_, outcome.marker, wad, console, nullptr);
    work.LocateLumps();
    work.LoadModel();
    work.ReadOptionFiles();
    std::optional<LevelCheck> check;
    if (work.settings().check) check.emplace(work);
    work.PrepareForSweep();
    Sweep(work, outcome, check ? &*check : nullptr);
    if (!stop_.Requested() && work.PostProcess([this] { return !stop_.Requested(); })) {
      work.ApplyForcedPairs();
      const auto bytes = work.matrix().Bytes();
      outcome.table.assign(bytes.begin(), bytes.end());
      outcome.sectors = work.sectors().Count();
      outcome.visiblePairs = work.matrix().VisiblePairCount();
      outcome.reportLength = work.settings().reportLength;
      outcome.picture = PictureOf(work);
      if (check) outcome.check = check->Finish(work.matrix());
    }
  } catch (...) {
    outcome.failure = std::current_exception();
    stop_.Request();
  }
  outcome.seconds = SecondsSince(start);
}

// The level's sweep, posted so that idle workers help, and its rows
// written back in order.
void Batch::Sweep(LevelWork& work, LevelOutcome& outcome, LevelCheck* check) {
  const RunSettings& settings = work.settings();
  sight::SweepSetup setup = reject::SweepSetupFor(work.sectors(), settings);
  if (settings.reportLength < kNoReport) setup.reportFrom = settings.reportLength;
  PairCollector pairs(outcome);
  sight::ObserverList observers;
  observers.Add(pairs);
  if (check != nullptr) check->Attach(setup, observers);
  sight::SharedSweep sweep(setup, work.matrix(), /*recordEvents=*/false);
  board_.Post(sweep);
  sweep.Help(stop_);
  bool whole = false;
  try {
    whole = sweep.AwaitAndCommitAll(work.matrix(), observers, stop_);
  } catch (...) {
    board_.Withdraw(sweep);
    throw;
  }
  board_.Withdraw(sweep);
  if (whole) reject::GiveSelfReferencingSectorsSight(work.sectors(), work.matrix());
}

void Batch::Finish(LevelOutcome& outcome) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    outcome.done = true;
    ++levelsDone_;
  }
  levelDone_.notify_all();
  board_.Notify();
}

// This thread: each level's line as soon as it and those before it are
// done; Ctrl-C is watched meanwhile.
void Batch::TellInOrder() {
  for (const LevelOutcome& outcome : outcomes_) {
    if (!AwaitLevel(outcome) || outcome.failure || stop_.Requested()) return;
    const std::string name = wad::LumpNameText(outcome.marker.name);
    for (const std::string& line : WarningLines(outcome.warnings)) {
      console_.WriteError(name + ": " + line + "\n");
    }
    const std::string line = settings_.check ? display::CheckVerdictLine(name, outcome.check)
                                             : display::LevelLine(FiguresOf(outcome));
    console_.Write(line);
  }
}

// Waits until the level is done; false when the run stops first.
bool Batch::AwaitLevel(const LevelOutcome& outcome) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!outcome.done) {
    levelDone_.wait_for(lock, std::chrono::milliseconds(20));
    if (keyboard_.StopRequested()) stop_.Request();
    if (stop_.Requested()) return false;
  }
  return true;
}

void Batch::Save(wad::InputWad& wad) {
  std::vector<wad::LevelTable> tables;
  for (const LevelOutcome& outcome : outcomes_)
    tables.push_back({outcome.marker.entry, outcome.table});
  // The save's notes (a REJECT lump relocated) are not told for each level.
  std::string notes;
  platform::Console quiet(&notes, &notes);
  wad::SaveRejects(wad, settings_.outputName, tables, quiet);
}

// One report file for the levels that asked for one, each part headed by
// its level's name.
void Batch::WriteReport() {
  const bool any = std::any_of(outcomes_.begin(), outcomes_.end(),
                               [](const LevelOutcome& o) { return o.reportLength < kNoReport; });
  if (!any) return;
  const platform::PathParts parts = platform::SplitPath(settings_.inputName);
  StopFlag unused;
  reject::ReportFile report(parts.dir + parts.base + ".RPT", unused);
  for (const LevelOutcome& outcome : outcomes_) {
    if (outcome.reportLength >= kNoReport) continue;
    const std::string name = wad::LumpNameText(outcome.marker.name);
    if (settings_.check) {
      // A check lists the unsafe pairs with their witnesses instead.
      report.WriteText(display::CheckReport(name, outcome.check));
      continue;
    }
    report.WriteLevelName(name);
    report.WriteHeader(outcome.reportLength);
    for (const auto& [from, to] : outcome.reported) {
      const std::int32_t pair[] = {to};
      report.WritePairs(from, pair);
    }
  }
  report.Close();
}

}  // namespace

ExitStatus RunLevels(const RunSettings& settings, const std::vector<wad::LevelMarker>& levels,
                     wad::InputWad& wad, platform::Console& console, platform::Keyboard& keyboard) {
  return Batch(settings, levels, console, keyboard).Execute(wad);
}

}  // namespace zyk::driver
