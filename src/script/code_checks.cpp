/*
 * Walks the parsed tree once, children before parents, and rewrites nodes in place: operators on
 * constants are folded, variables with a constant instance are simplified, and nodes that reals
 * alone can compute are marked. Names declared with var are gathered during the same walk, so a
 * declaration affects only the uses that come after it in the code. The first failure records its
 * message and ends the walk, leaving the tree partly rewritten.
 */
#include "script/code_checks.h"

#include <algorithm>
#include <vector>

#include "script/code_error.h"
#include "script/code_operator.h"
#include "script/script_host.h"
#include "script/variable_class.h"

namespace vx {

namespace {

// At most this many names declared with var in one piece of code.
constexpr std::size_t kMaxLocalDeclarations = 10000;

class TreeChecker {
 public:
  explicit TreeChecker(const CCode& code) : code_(code) {}

  // Post-order: children first, in order, then the node itself.
  bool check(RToken& node) {
    for (RToken& child : node.children)
      if (!check(child)) return false;
    bool ok = true;
    switch (node.kind) {
      case kTkVar: ok = declare(node); break;
      case kTkVariable: ok = variable(node); break;
      case kNodeUnary: ok = fold_unary(node); break;
      case kNodeBinary: ok = fold_binary(node); break;
      default: break;
    }
    // Marked after the switch, because folding and simplifying change the kind that direct() looks
    // at.
    node.direct = ok && direct(node);
    return ok;
  }

 private:
  bool fail(std::int32_t position, const char* message) {
    code_error(code_, position, message);
    return false;
  }

  bool declare(const RToken& node) {
    for (const RToken& name : node.children) {
      // Repeated names count again, as the list is not checked for duplicates: entry 10000 is
      // accepted, the next one fails.
      if (local_declarations_.size() >= kMaxLocalDeclarations) return fail(name.position, "Too many local variables.");
      local_declarations_.push_back(name.id);
    }
    return true;
  }

  // Unqualified uses after a var declaration become local; a constant instance
  // without an index gives the simple variable node.
  bool variable(RToken& node) {
    RToken& instance = node.children[0];
    if (instance.kind != kTkConstant) return true;
    // After "var x", a plain x changes from instance -6 to -7; self.x has -1 and stays as written.
    if (instance.value.is_real() && instance.value.real == static_cast<double>(kInstanceUnqualified) &&
        std::find(local_declarations_.begin(), local_declarations_.end(), node.id) != local_declarations_.end())
      instance.value.real = static_cast<double>(kInstanceLocal);
    // Must follow the change above, so that node.instance holds -7 for a local.
    if (instance.value.is_real()) node.instance = round_int32(instance.value.real);
    if (node.children.size() != 1) return true;
    if (instance.value.is_string()) return fail(instance.position, "Left hand side must be a real value.");
    node.kind = kTkSimpleVariable;
    // A name made local has instance -7 here, so it never gets an argument slot.
    if (node.id < kUserVariableThreshold && (node.instance == kInstanceSelf || node.instance == kInstanceUnqualified))
      node.argument = script_host().argument_slot(node.id);
    return true;
  }

  bool fold_unary(RToken& node) {
    RToken& operand = node.children[0];
    if (operand.kind != kTkConstant) return true;
    RValue value = operand.value;
    if (const char* message = apply_unary(node.id, value)) return fail(operand.position, message);
    make_constant(node, std::move(value));
    return true;
  }

  bool fold_binary(RToken& node) {
    RToken& left = node.children[0];
    RToken& right = node.children[1];
    // Both sides must be constants: 2 + 3 becomes 5, while (x + 2) + 3 keeps both additions.
    if (left.kind != kTkConstant || right.kind != kTkConstant) return true;
    RValue value = left.value;
    if (const char* message = apply_binary(node.id, value, right.value)) return fail(right.position, message);
    make_constant(node, std::move(value));
    return true;
  }

  // See RToken::direct; children are marked before their parent.
  static bool direct(const RToken& node) {
    auto all_direct = [](auto first, auto last) { return std::all_of(first, last, [](const RToken& n) { return n.direct; }); };
    switch (node.kind) {
      case kTkConstant: return node.value.is_real();
      case kTkSimpleVariable: return node.id >= kUserVariableThreshold && direct_instance(node.instance);
      case kTkVariable: {
        const RToken& instance = node.children[0];
        return instance.kind == kTkConstant && instance.value.is_real() && node.id >= kUserVariableThreshold &&
               direct_instance(node.instance) && all_direct(node.children.begin() + 1, node.children.end());
      }
      case kNodeUnary: return all_direct(node.children.begin(), node.children.end());
      case kNodeBinary: return real_binary_operator(node.id) && all_direct(node.children.begin(), node.children.end());
      default: return false;
    }
  }

  // The value comes in by value since clearing the children destroys the operands it was computed
  // from. Ancestors keep the height they got in parsing.
  static void make_constant(RToken& node, RValue value) {
    node.kind = kTkConstant;
    node.value = std::move(value);
    node.children.clear();
    node.height = 1;
  }

  const CCode& code_;
  std::vector<std::int32_t> local_declarations_;
};

}  // namespace

bool check_tree(const CCode& code, RToken& root) { return TreeChecker(code).check(root); }

}  // namespace vx
