// Option files: not read yet.
#include "options/option_files.h"

namespace zyk::options {

void ReadOptionFiles(OptionContext&) {}

}  // namespace zyk::options
