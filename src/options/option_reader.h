// Reading one option file: the main loop over its commands.
#pragma once

#include <string_view>

#include "options/option_files.h"
#include "options/reader.h"

namespace zyk::options {

// Reads the option file `bytes` (its path `fileName`, for reports) to its
// end, carrying out every command as soon as it has been recognised.
// Clears INVERT and BAND first; `state.lineNumber` goes on from its value.
// Every error ends the run (RunEnd).
void ReadOptionFile(OptionContext& context, ReaderState& state, std::string_view fileName,
                    std::string_view bytes);

}  // namespace zyk::options
