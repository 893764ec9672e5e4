// The SVG picture of a REJECT table: title, heat-coloured sectors, lines, legend and script.
#include "display/svg_picture.h"

#include <algorithm>
#include <vector>

#include "display/heat_scale.h"
#include "display/svg_text.h"
#include "platform/replacement_file.h"

namespace zyk::display {

namespace {

constexpr std::int32_t kMargin = 16;
constexpr std::int32_t kTitleHeight = 84;  // the map starts below the title lines
constexpr std::int32_t kLegendWidth = 560;
constexpr std::int32_t kLegendHeight = 96;
constexpr int kLegendBins = 20;
// Twenty bins of 26 pixels make a 520-pixel colour bar, which fits within the 560-pixel legend.
constexpr std::int32_t kBinWidth = 26;

// Colours of the lines and of the sectors while the pointer is on one.
constexpr const char* kOneSidedColour = "#1a1a1a";
constexpr const char* kTwoSidedColour = "#8c8c8c";
constexpr const char* kPointedColour = "#e7298a";
constexpr const char* kSeenColour = "#41ab5d";
constexpr const char* kHiddenColour = "#d9d9d9";

// Recolours the sectors while the pointer is on one, in the colours P, Y and
// X: N is the sector count, R holds each sector's row of the table (bit t
// set: sector t is rejected), V how many sectors see each sector.
constexpr const char* kScript =
    "var T=document.getElementById('status'),H=T.textContent,S=[],C=[];\n"
    "function key(e){return e.getAttribute('fill')==='none'?'stroke':'fill';}\n"
    "for(var i=0;i<N;i++){var e=document.getElementById('s'+i);S.push(e);"
    "C.push(e?e.getAttribute(key(e)):'');}\n"
    "function paint(t,c){if(S[t])S[t].setAttribute(key(S[t]),c);}\n"
    "var g=document.getElementById('sectors');\n"
    "g.addEventListener('mouseover',function(ev){\n"
    "var i=+ev.target.id.slice(1),b=atob(R[i]),k=0;\n"
    "for(var t=0;t<N;t++){var seen=!((b.charCodeAt(t>>3)>>(t&7))&1);if(seen)k++;"
    "paint(t,t===i?P:seen?Y:X);}\n"
    "T.textContent='Sector '+i+' sees '+k+' of '+N+' sectors; '+V[i]+' can see it.';});\n"
    "g.addEventListener('mouseout',function(){for(var t=0;t<N;t++)paint(t,C[t]);"
    "T.textContent=H;});\n";

std::string Num(std::int64_t v) { return std::to_string(v); }

// "x y" of a map point, y negated.
void AppendPoint(std::string& out, model::MapPoint p) {
  out += Num(p.x);
  out += ' ';
  // SVG y grows downwards while map y grows upwards, so y is negated. The nested map's viewBox
  // negates in the same way.
  out += Num(-static_cast<std::int32_t>(p.y));
}

// Path data of separate lines, a line that starts where the last ended
// continuing its subpath.
class LinePath {
 public:
  void Add(model::MapPoint a, model::MapPoint b) {
    // A new subpath starts when the path is empty or a is not where the last line ended. The empty
    // test matters because last_ starts out default-constructed. Example: (0,0)-(10,0) and then
    // (10,0)-(10,10) give "M0 0 10 0 10 -10".
    if (d_.empty() || !model::PointsEqual(a, last_)) {
      d_ += 'M';
      AppendPoint(d_, a);
    }
    d_ += ' ';
    AppendPoint(d_, b);
    last_ = b;
  }
  const std::string& Data() const { return d_; }

 private:
  std::string d_;
  model::MapPoint last_;
};

// Share of rejected pairs in tenths of a percent, rounded.
std::int64_t RejectedPermille(const model::RejectMatrix& table) {
  const std::int64_t n = table.SectorCount();
  const std::int64_t total = n * n;
  if (total == 0) return 0;
  const std::int64_t rejected = total - table.VisiblePairCount();
  // Adding total / 2 rounds to the nearest. Example: 3 sectors with 4 visible pairs give rejected
  // 5 and (5000 + 4) / 9 = 556, shown as 55.6%.
  return (rejected * 1000 + total / 2) / total;
}

// The bits of row `from` of the table, bit t of byte t / 8 (least
// significant first) telling whether sector t is rejected.
std::vector<std::uint8_t> RowBytes(const model::RejectMatrix& table, std::int32_t from) {
  const std::int32_t n = table.SectorCount();
  // Rounding up to whole bytes: 10 sectors need 2 bytes, and sector 9 is bit 1 of byte 1.
  std::vector<std::uint8_t> row(static_cast<std::size_t>((n + 7) / 8), 0);
  for (std::int32_t t = 0; t < n; ++t) {
    if (table.IsRejected(from, t)) row[static_cast<std::size_t>(t / 8)] |= 1u << (t % 8);
  }
  return row;
}

class PictureWriter {
 public:
  // Fields are initialised in their declaration order. maxCount_ reads counts_, which is declared
  // before it, and it is 0 when there are no counts.
  explicit PictureWriter(const PictureInput& input)
      : in_(input),
        layout_(input.lines),
        n_(input.table.SectorCount()),
        counts_(ViewerCounts(input.table)),
        maxCount_(counts_.empty() ? 0 : *std::max_element(counts_.begin(), counts_.end())) {}

  // The script comes last so that the elements it looks up by id ("status", "sectors" and each "s"
  // plus a number) already precede it in the document.
  std::string Write() {
    Header();
    Title();
    Map();
    Legend();
    Script();
    out_ += "</svg>\n";
    return std::move(out_);
  }

 private:
  void Header();
  void Title();
  void Map();
  void Sectors(std::span<const model::SectorOutline> outlines);
  std::vector<LinePath> OpenSectorLines(std::span<const model::SectorOutline> outlines) const;
  void OpenSector(std::int32_t s, const LinePath& path);
  void Lines();
  void Legend();
  void LegendLabel(std::int32_t x, std::int32_t y, const std::string& text, const char* anchor);
  void KeySwatch(std::int32_t x, std::int32_t y, const char* colour, const char* text);
  void Script();
  // The map's viewBox scales strokes along with the geometry, so a width in hundredths of a pixel
  // is converted to map units.
  std::string Stroke(std::int64_t pixelHundredths) const {
    return HundredthsText(layout_.MapHundredths(pixelHundredths));
  }

  const PictureInput& in_;
  const PictureLayout layout_;
  const std::int32_t n_;
  const std::vector<std::int32_t> counts_;
  const std::int32_t maxCount_;
  std::string out_;
};

void PictureWriter::Header() {
  const std::string w = Num(layout_.Width());
  const std::string h = Num(layout_.Height());
  out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
          "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"sans-serif\">\n";
  out_ += "<title>" + XmlText(in_.levelName + " of " + in_.wadName) + "</title>\n";
  out_ += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
}

void PictureWriter::Title() {
  const std::int64_t permille = RejectedPermille(in_.table);
  // Example: a permille of 556 becomes "55.6%".
  const std::string share = Num(permille / 10) + "." + Num(permille % 10) + "%";
  const std::string x = Num(kMargin);
  out_ += "<text x=\"" + x + "\" y=\"28\" font-size=\"20\" font-weight=\"bold\">" +
          XmlText(in_.levelName + " of " + in_.wadName) + "</text>\n";
  out_ += "<text x=\"" + x + "\" y=\"50\" font-size=\"14\">" +
          XmlText("Mode " + in_.mode + ", " + Num(n_) + " sectors, " + share +
                  " of sector pairs rejected") +
          "</text>\n";
  // The script replaces this text while the pointer is on a sector and puts the saved text back on
  // mouseout.
  out_ += "<text id=\"status\" x=\"" + x + "\" y=\"72\" font-size=\"13\" fill=\"#444444\">" +
          "Point at a sector: green, the sectors it sees; grey, those it does not.</text>\n";
}

void PictureWriter::Map() {
  // The nested svg maps the box, in map units with y negated, onto the map area. Because the map's
  // sides are proportional to the box's sides, the stretch allowed by preserveAspectRatio none
  // differs between axes only by rounding.
  out_ += "<svg x=\"" + Num(layout_.MapLeft()) + "\" y=\"" + Num(layout_.MapTop()) + "\" width=\"" +
          Num(layout_.MapWidth()) + "\" height=\"" + Num(layout_.MapHeight()) + "\" viewBox=\"" +
          Num(layout_.BoxX()) + " " + Num(layout_.BoxY()) + " " + Num(layout_.BoxWidth()) + " " +
          Num(layout_.BoxHeight()) + "\" preserveAspectRatio=\"none\">\n";
  // Outlines are indexed by sector number, for sectors 0 to n_ - 1.
  const std::vector<model::SectorOutline> outlines = model::SectorOutlines(in_.lines, n_);
  // Sectors come first so that the lines are drawn on top of them.
  Sectors(outlines);
  Lines();
  out_ += "</svg>\n";
}

void PictureWriter::Sectors(std::span<const model::SectorOutline> outlines) {
  // The even-odd rule cuts inner loops out as holes. The 6-pixel stroke width is used by the open
  // sectors, which are drawn as strokes.
  out_ += "<g id=\"sectors\" fill-rule=\"evenodd\" stroke-linecap=\"round\" stroke-width=\"" +
          Stroke(600) + "\">\n";
  const std::vector<LinePath> open = OpenSectorLines(outlines);
  for (std::int32_t s = 0; s < n_; ++s) {
    const model::SectorOutline& o = outlines[static_cast<std::size_t>(s)];
    if (!o.closed) {
      OpenSector(s, open[static_cast<std::size_t>(s)]);
      continue;
    }
    out_ += "<path id=\"s" + Num(s) + "\" fill=\"" +
            ColourText(HeatColour(counts_[static_cast<std::size_t>(s)], maxCount_)) + "\" d=\"";
    for (const std::vector<model::MapPoint>& loop : o.loops) {
      for (std::size_t i = 0; i < loop.size(); ++i) {
        // Each loop becomes its own subpath, closed by Z.
        out_ += i == 0 ? 'M' : ' ';
        AppendPoint(out_, loop[i]);
      }
      out_ += 'Z';
    }
    out_ += "\"/>\n";
  }
  out_ += "</g>\n";
}

// Per sector whose lines do not close, its lines (empty for the others).
std::vector<LinePath> PictureWriter::OpenSectorLines(
    std::span<const model::SectorOutline> outlines) const {
  std::vector<LinePath> paths(outlines.size());
  auto open = [&](std::int32_t s) {
    // This excludes side numbers outside 0 to n_ - 1, such as a negative back side, as well as
    // closed sectors.
    return s >= 0 && s < n_ && !outlines[static_cast<std::size_t>(s)].closed;
  };
  for (const model::LevelLine& l : in_.lines) {
    if (open(l.front)) paths[static_cast<std::size_t>(l.front)].Add(l.a, l.b);
    // A line with the same sector on both sides is added only once.
    if (l.back != l.front && open(l.back)) paths[static_cast<std::size_t>(l.back)].Add(l.a, l.b);
  }
  return paths;
}

// A sector whose lines do not close: its lines, wide, in its colour.
void PictureWriter::OpenSector(std::int32_t s, const LinePath& path) {
  // A sector with no lines gets no element. The script's paint skips ids it could not find.
  if (path.Data().empty()) return;
  out_ += "<path id=\"s" + Num(s) + "\" fill=\"none\" stroke=\"" +
          ColourText(HeatColour(counts_[static_cast<std::size_t>(s)], maxCount_)) + "\" d=\"" +
          path.Data() + "\"/>\n";
}

void PictureWriter::Lines() {
  LinePath oneSided;
  LinePath twoSided;
  for (const model::LevelLine& l : in_.lines) {
    // Lines that stop sight (one-sided, or without the two-sided flag) dark.
    (l.back < 0 || !l.twoSided ? oneSided : twoSided).Add(l.a, l.b);
  }
  // pointer-events none lets the pointer pass through the lines to the sector beneath.
  out_ += "<g pointer-events=\"none\" fill=\"none\" stroke-linecap=\"round\">\n";
  // Two-sided lines, 0.8 pixels wide, are drawn first so that the one-sided lines, 1.2 pixels
  // wide, lie on top.
  out_ += "<path stroke=\"" + std::string(kTwoSidedColour) + "\" stroke-width=\"" + Stroke(80) +
          "\" d=\"" + twoSided.Data() + "\"/>\n";
  out_ += "<path stroke=\"" + std::string(kOneSidedColour) + "\" stroke-width=\"" + Stroke(120) +
          "\" d=\"" + oneSided.Data() + "\"/>\n";
  out_ += "</g>\n";
}

void PictureWriter::Legend() {
  const std::int32_t top = layout_.LegendTop();
  const std::int32_t x0 = kMargin;
  out_ += "<g font-size=\"12\">\n";
  LegendLabel(x0, top + 12, "Number of sectors that can see the sector", "start");
  for (int bin = 0; bin < kLegendBins; ++bin) {
    // The colour of the middle of the bin's range of counts.
    const std::int64_t mid = (std::int64_t{maxCount_} * (2 * bin + 1)) / (2 * kLegendBins);
    out_ += "<rect x=\"" + Num(x0 + bin * kBinWidth) + "\" y=\"" + Num(top + 20) + "\" width=\"" +
            Num(kBinWidth) + "\" height=\"16\" fill=\"" +
            ColourText(HeatColour(static_cast<std::int32_t>(mid), maxCount_)) + "\"/>\n";
  }
  for (int tick = 0; tick <= 4; ++tick) {
    // Quarter values rounded half down. Example: maxCount_ 10 gives 0, 3, 5, 8 and 10.
    const std::int64_t value = (std::int64_t{maxCount_} * tick + 2) / 4;
    const char* anchor = tick == 0 ? "start" : tick == 4 ? "end" : "middle";
    // Ticks sit at x0 plus 0, 130, 260, 390 and 520, which spans the whole bar.
    LegendLabel(x0 + tick * kLegendBins * kBinWidth / 4, top + 50, Num(value), anchor);
  }
  KeySwatch(x0, top + 64, kPointedColour, "the sector pointed at");
  KeySwatch(x0 + 180, top + 64, kSeenColour, "sectors it sees");
  KeySwatch(x0 + 330, top + 64, kHiddenColour, "sectors it does not see");
  out_ += "</g>\n";
}

void PictureWriter::LegendLabel(std::int32_t x, std::int32_t y, const std::string& text,
                                const char* anchor) {
  out_ += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + anchor + "\">" +
          XmlText(text) + "</text>\n";
}

void PictureWriter::KeySwatch(std::int32_t x, std::int32_t y, const char* colour,
                              const char* text) {
  out_ += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"14\" height=\"14\" fill=\"" +
          colour + "\" stroke=\"#1a1a1a\"/>\n";
  LegendLabel(x + 20, y + 12, text, "start");
}

void PictureWriter::Script() {
  // CDATA lets the script's < and & stand unescaped. The wrapping function keeps its variables
  // local.
  out_ += "<script><![CDATA[\n(function(){\nvar N=" + Num(n_) + ";\nvar V=[";
  for (std::int32_t s = 0; s < n_; ++s) {
    if (s > 0) out_ += ',';
    out_ += Num(counts_[static_cast<std::size_t>(s)]);
  }
  out_ += "];\nvar R=[";
  for (std::int32_t s = 0; s < n_; ++s) {
    out_ += s > 0 ? ",\n\"" : "\n\"";
    // Each row is base64 of RowBytes. The script decodes it with atob and reads bit t&7 of byte
    // t>>3, the same layout RowBytes writes.
    out_ += Base64(RowBytes(in_.table, s));
    out_ += '"';
  }
  // These are the colours of the legend swatches, so the picture matches its key.
  out_ += "];\nvar P='" + std::string(kPointedColour) + "',Y='" + kSeenColour + "',X='" +
          kHiddenColour + "';\n";
  out_ += kScript;
  out_ += "})();\n]]></script>\n";
}

}  // namespace

PictureLayout::PictureLayout(std::span<const model::LevelLine> lines) {
  // With no lines, all extents stay 0.
  std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool first = true;
  for (const model::LevelLine& l : lines) {
    for (model::MapPoint p : {l.a, l.b}) {
      // The first point sets all four extents. Later points widen them.
      minX = first ? p.x : std::min<std::int32_t>(minX, p.x);
      maxX = first ? p.x : std::max<std::int32_t>(maxX, p.x);
      minY = first ? p.y : std::min<std::int32_t>(minY, p.y);
      maxY = first ? p.y : std::max<std::int32_t>(maxY, p.y);
      first = false;
    }
  }
  // The padding is a fiftieth of the larger span, but at least 16, so both sides of the box are at
  // least 32 and the divisions below never see zero. Example: spans of 4000 by 2000 give pad 80
  // and a box of 4160 by 2160.
  const std::int32_t pad = std::max((std::max(maxX - minX, maxY - minY)) / 50, 16);
  boxX_ = minX - pad;
  // The box's top is the negated highest y, because map y is negated.
  boxY_ = -(maxY + pad);
  boxWidth_ = maxX - minX + 2 * pad;
  boxHeight_ = maxY - minY + 2 * pad;
  const std::int64_t longest = std::max(boxWidth_, boxHeight_);
  // The longer side of the box gets kMapSide pixels and the other its proportional share, at least
  // 1.
  mapWidth_ = static_cast<std::int32_t>(
      std::max<std::int64_t>(1, std::int64_t{boxWidth_} * kMapSide / longest));
  mapHeight_ = static_cast<std::int32_t>(
      std::max<std::int64_t>(1, std::int64_t{boxHeight_} * kMapSide / longest));
}

std::int32_t PictureLayout::Width() const {
  // The picture is as wide as the map or the legend, whichever is wider, plus a margin on each
  // side.
  return std::max(mapWidth_, kLegendWidth) + 2 * kMargin;
}
std::int32_t PictureLayout::Height() const { return LegendTop() + kLegendHeight; }
std::int32_t PictureLayout::MapLeft() const { return kMargin; }
std::int32_t PictureLayout::MapTop() const { return kTitleHeight; }

double PictureLayout::PixelX(double x) const {
  return MapLeft() + (x - boxX_) * mapWidth_ / boxWidth_;
}
double PictureLayout::PixelY(double y) const {
  // y is negated as in the box, so the top of the box lands on MapTop.
  return MapTop() + (-y - boxY_) * mapHeight_ / boxHeight_;
}

std::int64_t PictureLayout::MapHundredths(std::int64_t pixels) const {
  const std::int64_t longest = std::max(boxWidth_, boxHeight_);
  // Map units per pixel are longest / kMapSide. The result is rounded to nearest and is at least
  // 1, so a stroke never vanishes.
  return std::max<std::int64_t>(1, (pixels * longest + kMapSide / 2) / kMapSide);
}

std::string SvgPicture(const PictureInput& input) { return PictureWriter(input).Write(); }

void WriteSvgPicture(const std::string& path, std::string_view svg) {
  platform::ReplacementFile file(path);
  file.WriteAt(0, svg.data(), svg.size());
  file.Commit();
}

std::string PicturePathForLevel(const std::string& path, const std::string& levelName) {
  const std::size_t slash = path.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  // A dot at or before the start of the base name, as in a directory "a.d/" or a name starting
  // with a dot, is not treated as an extension. Example: "out/maps.svg" with "L1" gives
  // "out/maps.L1.svg", and "a.d/maps" gives "a.d/maps.L1".
  if (dot == std::string::npos || dot <= base) return path + "." + levelName;
  return path.substr(0, dot) + "." + levelName + path.substr(dot);
}

}  // namespace zyk::display
