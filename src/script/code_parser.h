// The parser, the third step of compiling: recursive descent from resolved tokens to the tree.
#pragma once

#include <vector>

#include "script/code_class.h"
#include "script/code_resolve.h"

namespace vx {

// Parses a program (is_expression false) or an expression into root.
bool parse_tokens(const CCode& code, const std::vector<RToken2>& tokens, bool is_expression, RToken& root);

}  // namespace vx
