// quenfold-manifest CONTENT_DIR OUT: writes the list of every content file, so the game can list
// folders where the file system cannot (inside an Android package). Run by the build on every build,
// so added and removed files are picked up; an unchanged list leaves OUT untouched.

#include <cstdio>

#include "engine/resources.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quenfold-manifest CONTENT_DIR OUT\n");
    return 2;
  }
  return engine::Resources::WriteManifest(argv[1], argv[2]) ? 0 : 1;
}
