// Drawing the sweep's events on the map, and trace mode's steps with their waits for a key.
#include "display/search_view.h"

#include "base/text.h"
#include "display/pc_colour.h"
#include "platform/heap.h"
#include "platform/keyboard.h"

namespace zyk::display {

namespace {

// The sector number as the map shows it: right-justified to four places.
std::string SectorNumber(std::int32_t sector) {
  // The fixed width makes the black redraw in SectorFinished cover the same pixels as the white
  // text of SectorStarted.
  return text::RightJustify(text::NumberText(sector), 4);
}

}  // namespace

void SearchView::SectorStarted(std::int32_t sector) {
  display_.SetDrawColour(kWhite);
  display_.DrawStatusText(0, 0, SectorNumber(sector));
}

void SearchView::SourceLineStarted(std::int32_t, model::MapPoint p1, model::MapPoint p2) {
  display_.SetDrawColour(kRed);
  display_.DrawMapLine(p1, p2);
}

void SearchView::SourceLineFinished(model::MapPoint p1, model::MapPoint p2) {
  display_.SetDrawColour(kCyan);
  display_.DrawMapLine(p1, p2);
}

void SearchView::ThirdSectorSeen(model::MapPoint k, model::MapPoint m) {
  display_.SetDrawColour(kYellow);
  display_.DrawMapLine(k, m);
}

void SearchView::ThirdSectorLeft(model::MapPoint k, model::MapPoint m) {
  display_.SetDrawColour(kMagenta);
  display_.DrawMapLine(k, m);
}

void SearchView::SectorFinished(std::int32_t sector) {
  // Text is drawn over what is there, so the same number drawn in black erases the white one.
  display_.SetDrawColour(kBlack);
  display_.DrawStatusText(0, 0, SectorNumber(sector));
}

void TraceView::SectorStarted(std::int32_t sector) {
  if (!sectors_[sector].trace) return;
  // The colour depends on the sector's parity: sector 3 draws the heap figure in white, sector 4
  // in black.
  display_.SetDrawColour(sector % 2 != 0 ? kWhite : kBlack);
  display_.DrawStatusText(100, 0, text::NumberText(platform::HeapBytesInUse()));
}

bool TraceView::TracesSector(std::int32_t sector) { return sectors_[sector].trace; }

void TraceView::TraceFirstStep(model::MapPoint a, model::MapPoint b, model::MapPoint q1,
                               model::MapPoint q2) {
  // The two lines are shown until a key comes, then drawn again in black to take them off the map.
  display_.SetDrawColour(kLightGrey);
  display_.DrawMapLine(a, q1);
  display_.DrawMapLine(b, q2);
  WaitForKey();
  display_.SetDrawColour(kBlack);
  display_.DrawMapLine(a, q1);
  display_.DrawMapLine(b, q2);
  // Later trace drawing continues in light grey.
  display_.SetDrawColour(kLightGrey);
}

void TraceView::TraceCandidate(const sight::ViewNode* left, const sight::ViewNode* right,
                               const sight::Window& window, model::MapPoint p1,
                               model::MapPoint p2) {
  // The chains and window are drawn in colour and then redrawn in black after the key. The brown
  // portal line is not redrawn, so it stays on the map.
  DrawCandidate(left, right, window, p1, p2, kLightMagenta, kYellow);
  display_.SetDrawColour(kBrown);
  display_.DrawMapLine(p1, p2);
  WaitForKey();
  DrawCandidate(left, right, window, p1, p2, kBlack, kBlack);
  display_.SetDrawColour(kLightGrey);
}

void TraceView::TraceCandidateDone(model::MapPoint p1, model::MapPoint p2) {
  display_.SetDrawColour(kBrown);
  display_.DrawMapLine(p1, p2);
  WaitForKey();
}

void TraceView::DrawCandidate(const sight::ViewNode* left, const sight::ViewNode* right,
                              const sight::Window& window, model::MapPoint p1, model::MapPoint p2,
                              int chainColour, int windowColour) {
  // The chains with their lines to the portal's ends, then the window's
  // extreme sight lines.
  display_.SetDrawColour(chainColour);
  display_.DrawPolyline(left);
  display_.DrawPolyline(right);
  // Both chains must be non-null, since their head points are read.
  display_.DrawMapLine(left->point, p1);
  display_.DrawMapLine(right->point, p2);
  display_.SetDrawColour(windowColour);
  display_.DrawMapLine(window.nearLeft, window.farLeft);
  display_.DrawMapLine(window.nearRight, window.farRight);
}

void TraceView::WaitForKey() {
  // After Esc every step is still drawn, but none waits.
  if (runOn_) return;
  // Any key other than Esc only resumes. The stop is checked after every wait, so a Ctrl-C seen by
  // the keyboard is passed on to the run's stop flag here.
  if (display_.WaitForKey(keyboard_) == kRunOnKey) runOn_ = true;
  if (keyboard_.StopRequested()) stop_.Request();
}

}  // namespace zyk::display
