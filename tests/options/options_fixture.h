// A small level and everything the option reader works on, for tests that
// feed option-file text inline.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "base/run_end.h"
#include "base/run_settings.h"
#include "model/reject_matrix.h"
#include "model/sector_table.h"
#include "options/option_files.h"
#include "options/option_reader.h"
#include "platform/console.h"
#include "support/level_loader.h"
#include "support/temp_dir.h"
#include "support/wad_builder.h"
#include "wad/level_reader.h"

namespace zyk::options::test {

using zyk::test::LevelBuilder;
using zyk::test::Point;
using zyk::test::RawLevel;

// Option-file text with every "\n" turned into CR LF, as the files are
// usually written.
inline std::string Crlf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// How reading ended: `ended` when an error stopped the run.
struct Outcome {
  bool ended = false;
  int status = 0;
  std::string text;
};

// A strip of `rooms` 64 x 64 rooms along x in level E1M1; room i is sector
// i and shares the line x = 64 (i + 1) with room i + 1: linedef from
// (x, 64) to (x, 0), room i on its right, room i + 1 on its left. The last
// room is closed (floor = ceiling).
class OptionsFixture {
 public:
  using Patch = std::function<void(RawLevel&)>;

  explicit OptionsFixture(int rooms = 8, bool hexen = false, const Patch& patch = nullptr)
      : console_(&consoleText_) {
    LevelBuilder level = zyk::test::RowOfRooms(rooms);
    level.CloseSector(rooms - 1);
    RawLevel lumps = level.Build(hexen);
    if (patch) patch(lumps);
    zyk::test::WadBuilder wad;
    wad.AddLevel("E1M1", lumps);
    const std::string path = dir_.File("TEST.WAD");
    level_ = std::make_unique<zyk::test::OpenLevel>(wad.Build(), "", path);

    settings_.inputName = path;
    settings_.doomFormat = !hexen;
    settings_.linedefSize = hexen ? 16 : 14;
    settings_.levelName = level_->levelName();  // the first level: E1M1
    sectors_ = level_->BuildModel().sectors;
    matrix_ = std::make_unique<model::RejectMatrix>(level_->reader().SectorCount());
  }

  // Reads `text` as the next option file (the line count runs on).
  Outcome Read(const std::string& text, const std::string& name = "TEST.REJ") {
    OptionContext context = Context();
    Outcome outcome;
    try {
      ReadOptionFile(context, state_, name, text);
    } catch (const RunEnd& end) {
      outcome.ended = true;
      outcome.status = static_cast<int>(end.status());
      outcome.text = end.text();
    }
    return outcome;
  }

  OptionContext Context() {
    return OptionContext{settings_, *sectors_, *matrix_, forced_, level_->reader(), console_};
  }

  void SetLevel(const char* name) {
    settings_.levelName.fill(0);
    std::memcpy(settings_.levelName.data(), name, std::strlen(name));
  }

  // The number of the linedef from a to b (fails the test when there is none).
  std::int32_t Linedef(Point a, Point b) const {
    const wad::LevelReader& level = level_->reader();
    for (std::int32_t i = 0; i < level.LinedefCount(); ++i) {
      const wad::LinedefRecord r = level.Linedef(i);
      const wad::VertexRecord s = level.Vertex(r.startVertex);
      const wad::VertexRecord e = level.Vertex(r.endVertex);
      if (s.x == a.x && s.y == a.y && e.x == b.x && e.y == b.y) return i;
    }
    ADD_FAILURE() << "no linedef from (" << a.x << "," << a.y << ") to (" << b.x << "," << b.y
                  << ")";
    return -1;
  }
  // The two-sided linedef between room i and room i + 1.
  std::int32_t Between(int i) const { return Linedef({64 * i + 64, 64}, {64 * i + 64, 0}); }

  // How many nodes of the list run from a to b.
  static int Count(const model::LineNode* head, Point a, Point b) {
    int n = 0;
    for (; head != nullptr; head = head->next) {
      if (head->p1.x == a.x && head->p1.y == a.y && head->p2.x == b.x && head->p2.y == b.y) ++n;
    }
    return n;
  }

  RunSettings& settings() { return settings_; }
  model::SectorTable& sectors() { return *sectors_; }
  model::RejectMatrix& matrix() { return *matrix_; }
  ForcedRejectPairs& forced() { return forced_; }
  std::int16_t reportDistance() const { return settings_.reportLength; }
  ReaderState& state() { return state_; }
  const std::string& consoleText() const { return consoleText_; }
  const zyk::test::TempDir& dir() const { return dir_; }
  const wad::LevelReader& level() const { return level_->reader(); }

 private:
  zyk::test::TempDir dir_;
  std::string consoleText_;
  platform::Console console_;
  RunSettings settings_;
  std::unique_ptr<zyk::test::OpenLevel> level_;
  std::unique_ptr<model::SectorTable> sectors_;
  std::unique_ptr<model::RejectMatrix> matrix_;
  ForcedRejectPairs forced_;
  ReaderState state_;
};

// "Syntax error in option file line N." as printed.
// The first line of a report, with its line end: the kind of error and its
// line number (the line after it names the file, the line and the word).
inline std::string FirstLine(const std::string& text) {
  const std::size_t end = text.find("\r\n");
  return end == std::string::npos ? text : text.substr(0, end + 2);
}

inline std::string SyntaxErrorText(int line) {
  return "Syntax error in option file line " + std::to_string(line) + ".\r\n";
}

}  // namespace zyk::options::test
