// zyk: builds the REJECT table of a DOOM, Heretic or HEXEN level.
#include <string>
#include <vector>

#include "driver/run.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return zyk::driver::Main(args);
}
