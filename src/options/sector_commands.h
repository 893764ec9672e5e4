// The option commands on settings, single sectors and sector pairs.
#pragma once

#include "options/keywords.h"
#include "options/reader.h"

namespace zyk::options {

// Carries out a command that takes one value: DISTANCE, DOORS, LENGTH,
// PREPROCESS or REPORT. The value is read unless the command line gave it
// (REPORT always reads); the rest of the line is skipped and counted.
void SettingCommand(Reader& reader, Keyword keyword);

// PERFECT and NOMAP: switch the setting on.
void SwitchCommand(Reader& reader, Keyword keyword);

// GROUP target s1 s2 ...: merges each listed sector into the target.
void GroupCommand(Reader& reader);

// NODOORS, PROCESS and TRACE with their sector list.
void SectorListCommand(Reader& reader, Keyword keyword);

// BLIND and SAFE: one bound (two after BAND), then a sector list whose
// sectors get that length window (the other end of it after INVERT).
void WindowCommand(Reader& reader, Keyword keyword);

// EXCLUDE and INCLUDE: a source sector or a "(" list of them, then target
// sectors; every (source, target) pair is forced rejected, or made visible.
void PairCommand(Reader& reader, Keyword keyword);

}  // namespace zyk::options
