/*
 * Runs the compile phases in order and stops at the first failure; the tree grows in a local and
 * is moved into the object only when every phase has passed.
 */
#include "script/code_class.h"

#include "script/code_checks.h"
#include "script/code_error.h"
#include "script/code_lexer.h"
#include "script/code_parser.h"
#include "script/code_resolve.h"

namespace vx {

bool CCode::compile() {
  error_pending = false;
  if (compiled_) {
    code_error(*this, 1, "Internal Error: Recompiling compiled code.");
    return false;
  }
  RToken root;
  {
    // The token lists live only while compiling.
    std::vector<RToken1> raw;
    if (!scan_tokens(*this, raw)) return false;
    std::vector<RToken2> tokens;
    if (!resolve_tokens(*this, raw, tokens)) return false;
    raw.clear();
    if (!parse_tokens(*this, tokens, kind_ != kCodeProgram, root)) return false;
  }
  if (!check_tree(*this, root)) return false;
  root_ = std::move(root);
  compiled_ = true;
  // An expression like 2 * 3 folds to one node, so its value 6 is kept directly.
  if (kind_ == kCodeExpression && root_.kind == kTkConstant) {
    constant_ = root_.value;
    kind_ = kCodeConstant;
  }
  return true;
}

}  // namespace vx
