// Level headers in option files: sections that apply to one level only.
#pragma once

#include "options/reader.h"

namespace zyk::options {

// An M-form header ("MAP01", "MAP0", ...) whose "M" was just read: the rest
// of the word is compared with the current level's name from its second
// character on. When it does not match, the section is skipped.
void MFormHeader(Reader& reader);

// An E-form header ("E1M1", "E1", ...) whose "E" and digit were just read.
// A digit other than the level's gives a syntax error unless an "M" follows;
// such a header never matches.
void EFormHeader(Reader& reader, unsigned char digit);

// Skips characters until a header for the current level has been read or
// the file has ended, counting the lines it passes.
void SkipForeignSection(Reader& reader);

}  // namespace zyk::options
