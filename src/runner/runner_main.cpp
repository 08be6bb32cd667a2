// Entry point of vexlor-runner.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vexlor-runner 0.1.0\n");
      return 0;
    }
  }
  std::fprintf(stderr, "vexlor-runner: not able to play games yet\n");
  return 1;
}
