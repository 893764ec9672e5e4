// The error reports of the option files.
#include "options/reader.h"

#include "base/text.h"

namespace zyk::options {

using text::NumberText;

// The word reported is the scanner's WordAtFault: the word holding, or just before, the last byte
// read.
std::string Reader::Where() const { return Where(scan.WordAtFault()); }

std::string Reader::Where(const std::string& word) const {
  // Example: file "opts.txt", lineNumber 7, word "FOO" gives `opts.txt:7: at "FOO"`; an empty word
  // gives "opts.txt:7: at the end of the line".
  const std::string place = std::string(fileName) + ":" + NumberText(state.lineNumber) + ": ";
  return place + (word.empty() ? std::string("at the end of the line") : "at \"" + word + "\"");
}

RunEnd Reader::SyntaxError() const {
  Lines lines;
  // Each report is a set of Lines wrapped by Failure and returned as a RunEnd; the callers throw
  // it, which ends the run.
  lines << "Syntax error in option file line " + NumberText(state.lineNumber) + ".";
  lines << Where();
  return Failure(lines);
}

RunEnd Reader::EmptyList() const {
  Lines lines;
  lines << "Syntax error in option file line " + NumberText(state.lineNumber) + ".";
  // Here the reason is appended to the Where line itself rather than given its own line.
  lines << Where() + ": the command names no sector or line.";
  return Failure(lines);
}

RunEnd Reader::RangeError() const {
  Lines lines;
  lines << "Range error in line " + NumberText(state.lineNumber) + " of the option file.";
  lines << "Number too high.";
  // The highest valid indices are the counts minus one; for example, 500 linedefs gives "at most
  // be 499".
  lines << "A linedef number can at most be " + NumberText(LinedefCount() - 1) + ",";
  lines << "and the highest possible sector in this wad is " + NumberText(SectorCount() - 1);
  lines << Where();
  return Failure(lines);
}

RunEnd Reader::ValueOutOfRange(std::int64_t linedef) const {
  Lines lines;
  lines << "Value out of range error in option file line " + NumberText(state.lineNumber) + ".";
  // Raw adds the bytes LF CR exactly as given between the first and second lines, bypassing <<.
  lines.Raw("\n\r");
  lines << "There are only " + NumberText(SectorCount()) + " sectors and " +
               NumberText(LinedefCount()) + " lines in this wad.";
  // Where is given the linedef's number rather than the scanned word, so the report names the
  // linedef whatever the scanner last read.
  lines << Where(NumberText(linedef));
  return Failure(lines);
}

RunEnd Reader::NotTwoSided(std::int64_t number) const {
  Lines lines;
  lines << "Line " + NumberText(number) + " is not two-sided!";
  lines << "Error in option file.";
  lines << Where(NumberText(number));
  return Failure(lines);
}

RunEnd Reader::FileError(const std::string& message) const {
  Lines lines;
  // Unlike the other reports, the first line also names the file; the message follows the colon.
  lines << "Error in option file " + std::string(fileName) + ", line " +
               NumberText(state.lineNumber) + ": " + message;
  lines << Where();
  return Failure(lines);
}

}  // namespace zyk::options
