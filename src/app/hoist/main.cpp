// The desktop program `hoist`: the game on the engine's host.
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Host.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Large blocks (rasters, decoded sounds, textures of the software GL) get their own mappings and go back to
  // the system when freed. By default glibc raises that threshold to the size of the largest block freed so
  // far, up to 32 MB, so after the first raster every later one stays in the arena of the thread that made it,
  // and the background rasteriser's arena keeps megabytes nobody uses. Fixing the threshold also fixes the
  // trim threshold, whose default (128 KB) would give the main heap back and take it again every frame: 4 MB.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  return hoist::RunHost(args);
}
