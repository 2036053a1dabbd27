// The desktop program `hoist`: the game on the engine's host.
#include <string>
#include <vector>

#include "engine/core/Host.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return hoist::RunHost(args);
}
