// The main loop of the option-file reader and the dispatch of the commands.
#include "options/option_reader.h"

#include "base/text.h"
#include "options/keywords.h"
#include "options/level_sections.h"
#include "options/line_commands.h"
#include "options/sector_commands.h"

namespace zyk::options {

namespace {

// Maps each recognised keyword to its handler. INVERT and BAND carry no values of their own: they
// only raise a flag that the next BLIND or SAFE reads. kDropped does nothing.
void CarryOut(Reader& reader, Keyword keyword) {
  switch (keyword) {
    case Keyword::kGroup:
      GroupCommand(reader);
      break;
    case Keyword::kNoMap:
    case Keyword::kPerfect:
      SwitchCommand(reader, keyword);
      break;
    case Keyword::kNoDoors:
    case Keyword::kProcess:
    case Keyword::kTrace:
      SectorListCommand(reader, keyword);
      break;
    case Keyword::kExclude:
    case Keyword::kInclude:
      PairCommand(reader, keyword);
      break;
    case Keyword::kInvert:
      // INVERT holds only until the next line end (EndLine) or the next command, because every
      // handler shown here except PairCommand clears it. So it reaches a BLIND or SAFE only on the
      // same line.
      reader.state.invertPending = true;
      break;
    case Keyword::kBand:
      // BAND is cleared only by WindowCommand, so it can wait across lines for the next BLIND or
      // SAFE.
      reader.state.bandPending = true;
      break;
    case Keyword::kDistance:
    case Keyword::kDoors:
    case Keyword::kLength:
    case Keyword::kPreprocess:
    case Keyword::kReport:
      SettingCommand(reader, keyword);
      break;
    case Keyword::kBlind:
    case Keyword::kSafe:
      WindowCommand(reader, keyword);
      break;
    case Keyword::kLine:
    case Keyword::kLeft:
    case Keyword::kRight:
      CloseLinesCommand(reader, keyword);
      break;
    case Keyword::kBlock:
    case Keyword::kOne:
      SightRuleCommand(reader, keyword);
      break;
    case Keyword::kDropped:
      break;
  }
}

}  // namespace

void ReadOptionFile(OptionContext& context, ReaderState& state, std::string_view fileName,
                    std::string_view bytes) {
  Scanner scan(bytes);
  Reader reader{context, scan, state, fileName};
  // Both flags are cleared so that a pending INVERT or BAND from a file read earlier does not
  // reach this one; lineNumber is deliberately left as it stands.
  state.invertPending = false;
  state.bandPending = false;
  while (!scan.Ended()) {
    // The loop condition has already ruled out the end, so this is a real byte. It is upper-cased
    // so that keywords match in any case.
    const auto c = static_cast<unsigned char>(text::UpperChar(static_cast<char>(scan.Read())));
    switch (c) {
      case ' ':
      case kTab:
      case kCarriageReturn:
      // A CR is skipped here, so a CR LF pair is counted once, at its LF. A stray ')' is passed
      // over like a blank.
      case ')':
        break;
      case kLineFeed:
        reader.EndLine();
        break;
      case '#':
        // SkipRestOfLine consumes the line end itself, so the main loop never sees it and the line
        // must be counted here.
        scan.SkipRestOfLine();
        reader.EndLine();
        break;
      case 'M':
        MFormHeader(reader);
        break;
      case 'E': {
        // The byte after 'E' has already been consumed. It goes either to EFormHeader as a digit
        // or to RecogniseAfterE as the second letter of a keyword.
        const unsigned char next = scan.Read();
        if (IsDigit(next)) {
          EFormHeader(reader, next);
        } else {
          CarryOut(reader, RecogniseAfterE(reader, next));
        }
        break;
      }
      default:
        // Every other byte starts a keyword; the recogniser gets its upper-cased first letter.
        CarryOut(reader, RecogniseKeyword(reader, c));
        break;
    }
  }
}

}  // namespace zyk::options
