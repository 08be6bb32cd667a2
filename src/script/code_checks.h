// Tree checks, the last step of compiling: local declarations, constant instances (the
// simple-variable fast path) and constant folding.
#pragma once

#include "script/code_class.h"

namespace vx {

bool check_tree(const CCode& code, RToken& root);

}  // namespace vx
