#include "platform/program_priority.h"

#include <sys/resource.h>

namespace vx {

void set_process_priority_level(int level) {
  // Nice values for the levels -3 .. 3.
  static const int kNice[] = {19, 10, 5, 0, -5, -10, -20};
  int nice = level >= -3 && level <= 3 ? kNice[level + 3] : 0;
  (void)setpriority(PRIO_PROCESS, 0, nice);
}

}  // namespace vx
