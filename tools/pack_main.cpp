// Entry point of vexlor-pack.
#include <cstdio>

int main() {
  std::fprintf(stderr, "vexlor-pack: not able to build games yet\n");
  return 1;
}
