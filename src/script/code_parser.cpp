/*
 * Builds the syntax tree from the token list by recursive descent, looking only at the current
 * token and never going back. Statement rules choose by the first token and call the expression
 * rules, which climb through precedence levels down to single operands. Each rule fills a node its
 * caller has already placed, appends children in a fixed order that gives them their meaning, and
 * computes the node's height last. The first failure records an error, and false then passes up
 * through every caller.
 */
#include "script/code_parser.h"

#include <algorithm>

#include "script/code_error.h"
#include "script/script_host.h"
#include "script/variable_class.h"

namespace vx {

namespace {

// "{" and "begin" share a kind, as do "}" and "end", so a block opened with one style may be
// closed with the other.
bool is_block_start(std::int32_t kind) { return kind == kTkBegin; }
bool is_block_end(std::int32_t kind) { return kind == kTkEnd; }
// These range tests depend on the order of the token kinds: a kind inserted inside either range
// would count as an assignment operator.
bool is_assign_operator(std::int32_t kind) {
  return (kind >= kTkAssign && kind <= kTkDivAssign) || (kind >= kTkOrAssign && kind <= kTkXorAssign);
}

class Parser {
 public:
  Parser(const CCode& code, const std::vector<RToken2>& tokens) : code_(code), tokens_(tokens) {}

  // program -> '{' block | statement*
  bool program(RToken& root) {
    // An empty program gets a node kind of its own rather than a block without children.
    if (kind() == kTkEndOfCode) {
      root.kind = kNodeEmptyProgram;
      root.position = position();
      return true;
    }
    if (is_block_start(kind())) {
      // The block alone: even a semicolon after it is left over.
      if (!block(root)) return false;
      if (kind() != kTkEndOfCode) return error("Program ends before end of the code.");
      return true;
    }
    start(root, kNodeBlock);
    while (kind() != kTkEndOfCode) {
      // The child is placed first and parsed in place. The reference stays valid because the
      // nested rules add only to the child's own children, not to this list.
      root.children.emplace_back();
      if (!statement(root.children.back())) return false;
    }
    return finish(root);
  }

  // expression-code -> expression? (tokens after it are ignored)
  bool expression_code(RToken& root) {
    // Empty expression code is valid and becomes the constant 0.
    if (kind() == kTkEndOfCode) {
      root.kind = kTkConstant;
      root.position = position();
      root.value = RValue(0.0);
      return true;
    }
    return expression(root);
  }

 private:
  // The index is clamped to the last token, which has to be the end token: the loops below stop on
  // kTkEndOfCode or a closing symbol and would otherwise not finish. An empty list would make
  // size() - 1 wrap around, which is why parse_tokens rejects it first.
  const RToken2& current() const { return tokens_[std::min(at_, tokens_.size() - 1)]; }
  std::int32_t kind() const { return current().kind; }
  std::int32_t position() const { return current().position; }
  void advance() {
    if (at_ + 1 < tokens_.size()) ++at_;
  }
  // Reports at the current token, so it must be called before advancing past the one at fault. It
  // returns false so that a rule can report and fail in one statement.
  bool error(const char* message) {
    code_error(code_, position(), message);
    return false;
  }
  void start(RToken& node, std::int32_t kind) {
    node.kind = kind;
    node.position = position();
  }
  // Keeps every recursive walk over the finished tree within kMaxTreeHeight.
  bool finish(RToken& node) {
    std::int32_t height = 0;
    for (const RToken& child : node.children) height = std::max(height, child.height);
    node.height = height + 1;
    if (node.height > kMaxTreeHeight) {
      code_error(code_, node.position, kNestingMessage);
      return false;
    }
    return true;
  }
  bool expect(std::int32_t kind, const char* message) {
    if (this->kind() != kind) return error(message);
    advance();
    return true;
  }

  // Restores the count on every return path. Only statement and primary need it, because each
  // recursive cycle of the grammar passes through one of them; both count in the same depth_, so
  // nested blocks and nested parentheses add up.
  struct DepthGuard {
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    int& depth_;
  };

  // statement -> block | if | while | do | for | repeat | exit | break | continue
  //            | with | return | switch | case | default | var | globalvar
  //            | call | assignment ;  followed by any number of ';'
  bool statement(RToken& node) {
    DepthGuard guard(depth_);
    if (depth_ > kMaxParseDepth) return error(kNestingMessage);
    if (!statement_body(node)) return false;
    while (kind() == kTkSemicolon) advance();
    return true;
  }

  bool statement_body(RToken& node) {
    switch (kind()) {
      case kTkEndOfCode:
        return error("Unexpected end of code reached.");
      case kTkSemicolon:
        // The semicolon is not consumed here; statement() takes it together with those that
        // follow, which is what moves the parser on.
        start(node, kNodeEmpty);
        return true;
      case kTkBegin:
        return block(node);
      case kTkIf:
        return if_statement(node);
      case kTkWhile:
      case kTkWith:
        return while_or_with(node);
      case kTkDo:
        return do_statement(node);
      case kTkFor:
        return for_statement(node);
      case kTkRepeat:
        keyword(node);
        return add_expression(node) && add_statement(node) && finish(node);
      case kTkExit:
      case kTkBreak:
      case kTkContinue:
        keyword(node);
        return true;
      case kTkReturn:
        keyword(node);
        // The value is required: "return;" fails in primary with "Unexpected symbol in
        // expression."
        return add_expression(node) && finish(node);
      case kTkSwitch:
        return switch_statement(node);
      case kTkCase:
        // A label is a statement of its own, so the statements it governs are not its children but
        // its later siblings in the switch node.
        keyword(node);
        return add_expression(node) && expect(kTkColon, "Symbol : expected.") && finish(node);
      case kTkDefault:
        keyword(node);
        return expect(kTkColon, "Symbol : expected.");
      case kTkVar:
      case kTkGlobalvar:
        return declaration(node);
      case kTkFunction:
        return call(node) && finish(node);
      default:
        // Any token that starts no other statement lands here, so a stray symbol is reported by
        // primary or by the checks in assignment.
        return assignment(node);
    }
  }

  // A statement introduced by a keyword records the position after the keyword.
  void keyword(RToken& node) {
    node.kind = kind();
    advance();
    node.position = position();
  }
  bool add_expression(RToken& node) {
    node.children.emplace_back();
    return expression(node.children.back());
  }
  bool add_statement(RToken& node) {
    node.children.emplace_back();
    return statement(node.children.back());
  }

  // block -> ('{' | 'begin') statement* ('}' | 'end')
  bool block(RToken& node) {
    start(node, kNodeBlock);
    advance();
    while (!is_block_end(kind())) {
      if (kind() == kTkEndOfCode) return error("Symbol } expected.");
      if (!add_statement(node)) return false;
    }
    advance();
    return finish(node);
  }

  // if -> 'if' expression ['then'] statement ['else' statement]
  bool if_statement(RToken& node) {
    keyword(node);
    if (!add_expression(node)) return false;
    if (kind() == kTkThen) advance();
    if (!add_statement(node)) return false;
    if (kind() == kTkElse) {
      advance();
      if (!add_statement(node)) return false;
    }
    return finish(node);
  }

  // while -> 'while' expression ['do'] statement ; with -> 'with' expression ['do'] statement
  bool while_or_with(RToken& node) {
    keyword(node);
    if (!add_expression(node)) return false;
    if (kind() == kTkDo) advance();
    return add_statement(node) && finish(node);
  }

  // do -> 'do' statement 'until' expression
  bool do_statement(RToken& node) {
    keyword(node);
    if (!add_statement(node)) return false;
    if (!expect(kTkUntil, "Keyword until expected.")) return false;
    return add_expression(node) && finish(node);
  }

  // for -> 'for' '(' statement [';'] expression [';'] statement ')' statement
  bool for_statement(RToken& node) {
    keyword(node);
    if (!expect(kTkOpen, "Symbol ( expected.")) return false;
    if (!add_statement(node)) return false;
    if (kind() == kTkSemicolon) advance();
    if (!add_expression(node)) return false;
    if (kind() == kTkSemicolon) advance();
    if (!add_statement(node)) return false;
    if (!expect(kTkClose, "Symbol ) expected.")) return false;
    return add_statement(node) && finish(node);
  }

  // switch -> 'switch' expression ('{' | 'begin') statement* ('}' | 'end')
  bool switch_statement(RToken& node) {
    keyword(node);
    if (!add_expression(node)) return false;
    if (!expect(kTkBegin, "Symbol { expected.")) return false;
    while (!is_block_end(kind())) {
      if (kind() == kTkEndOfCode) return error("Symbol } expected.");
      if (!add_statement(node)) return false;
    }
    advance();
    return finish(node);
  }

  // var -> ('var' | 'globalvar') (variable-name [','])*
  bool declaration(RToken& node) {
    keyword(node);
    while (kind() == kTkVariable) {
      if (current().id < kFirstUserVariable) return error("Cannot redeclare a builtin variable.");
      RToken name;
      start(name, kTkConstant);
      name.id = current().id;
      node.children.push_back(std::move(name));
      advance();
      if (kind() == kTkComma) advance();
    }
    return finish(node);
  }

  // assignment -> postfix assign-operator expression
  bool assignment(RToken& node) {
    start(node, kTkAssign);
    node.children.emplace_back();
    // This reference is good only until add_expression appends the second child, which may move
    // the list's storage.
    RToken& target = node.children.back();
    // Parses a postfix, not an expression, because "=" is also a comparison there and would be
    // swallowed. In "a = b = 1" the first "=" assigns, and the right side is the comparison of b
    // with 1.
    if (!postfix(target)) return false;
    if (target.kind != kTkVariable) {
      code_error(code_, target.position, "Variable name expected.");
      return false;
    }
    if (!is_assign_operator(kind())) return error("Assignment operator expected.");
    node.id = kind();
    advance();
    return add_expression(node) && finish(node);
  }

  // expression -> level 7: comparison-level (('&&'|'||'|'^^') comparison-level)*
  bool expression(RToken& node) { return binary_level(node, 7); }

  // Operators of one level have equal rank: a || b && c means (a || b) && c. Bitwise operators
  // bind tighter than comparisons, so a & 1 == 0 means (a & 1) == 0.
  static bool operator_of_level(std::int32_t kind, int level) {
    switch (level) {
      case 7: return kind == kTkAnd || kind == kTkOr || kind == kTkXor;
      case 6:
        return kind == kTkAssign || kind == kTkEqual || kind == kTkNotEqual || kind == kTkLess ||
               kind == kTkLessEqual || kind == kTkGreater || kind == kTkGreaterEqual;
      case 5: return kind == kTkBitOr || kind == kTkBitAnd || kind == kTkBitXor;
      case 4: return kind == kTkShiftLeft || kind == kTkShiftRight;
      case 3: return kind == kTkPlus || kind == kTkMinus;
      case 2: return kind == kTkTimes || kind == kTkDivide || kind == kTkDiv || kind == kTkMod;
      default: return false;
    }
  }

  // level n -> level n-1 (operator-of-level-n level n-1)*, left-associative;
  // level 7 logic, 6 comparison, 5 bitwise, 4 shift, 3 additive, 2 multiplicative
  bool binary_level(RToken& node, int level) {
    if (level == 1) return postfix(node);
    if (!binary_level(node, level - 1)) return false;
    while (operator_of_level(kind(), level)) {
      RToken combined;
      combined.kind = kNodeBinary;
      combined.id = kind();
      // Read before the move below empties node; the combined node takes the position of its left
      // operand.
      combined.position = node.position;
      combined.children.push_back(std::move(node));
      advance();
      combined.children.emplace_back();
      if (!binary_level(combined.children.back(), level - 1)) return false;
      node = std::move(combined);
      if (!finish(node)) return false;
    }
    return true;
  }

  // postfix -> primary ('.' variable-name [indices])*
  bool postfix(RToken& node) {
    if (!primary(node)) return false;
    while (kind() == kTkDot) {
      advance();
      if (kind() != kTkVariable) return error("Variable name expected.");
      RToken variable;
      start(variable, kTkVariable);
      variable.id = current().id;
      variable.children.push_back(std::move(node));
      advance();
      if (!indices(variable)) return false;
      node = std::move(variable);
      if (!finish(node)) return false;
    }
    return true;
  }

  // primary -> unary-op postfix | '(' expression ')' | constant | call
  //          | variable-name [indices]
  bool primary(RToken& node) {
    DepthGuard guard(depth_);
    if (depth_ > kMaxParseDepth) return error(kNestingMessage);
    switch (kind()) {
      case kTkNot:
      case kTkMinus:
      case kTkPlus:
      case kTkBitNot:
        start(node, kNodeUnary);
        node.id = kind();
        advance();
        node.children.emplace_back();
        // The operand is a postfix, so -a.b negates a.b, while -a*b multiplies the negated a by b.
        return postfix(node.children.back()) && finish(node);
      case kTkOpen:
        // Parentheses leave no node behind; they only shape the tree, though each pair still
        // counts towards the depth limit.
        advance();
        if (!expression(node)) return false;
        return expect(kTkClose, "Symbol ) expected.");
      case kTkConstant:
        start(node, kTkConstant);
        node.value = current().value;
        advance();
        return true;
      case kTkFunction:
        return call(node) && finish(node);
      case kTkVariable: {
        start(node, kTkVariable);
        node.id = current().id;
        // Fills the instance slot for a name without a dot, so that child 0 is the instance in
        // every variable node and indices start at child 1. It has to be added before indices()
        // runs.
        RToken instance;
        start(instance, kTkConstant);
        instance.value = RValue(static_cast<double>(kInstanceUnqualified));
        node.children.push_back(std::move(instance));
        advance();
        return indices(node) && finish(node);
      }
      default:
        return error("Unexpected symbol in expression.");
    }
  }

  // indices -> ['[' [expression (',' expression)*] ']']
  bool indices(RToken& node) {
    if (kind() != kTkIndexOpen) return true;
    advance();
    if (kind() == kTkIndexClose) {  // empty brackets: the plain variable
      advance();
      return true;
    }
    for (;;) {
      // The limit of 3 is the instance plus two indices: in a[1,2,3] the third index finds three
      // children already and fails.
      if (node.children.size() >= 3) return error("Only 1- and 2-dimensional arrays are supported.");
      if (!add_expression(node)) return false;
      if (kind() == kTkIndexClose) break;
      if (kind() == kTkEndOfCode) return error("Symbol ] expected.");
      if (kind() != kTkComma) return error("Symbol , or ] expected.");
      advance();
    }
    advance();
    return true;
  }

  // call -> function-name '(' [expression (',' expression)* [',']] ')'
  bool call(RToken& node) {
    start(node, kTkFunction);
    node.id = current().id;
    advance();
    if (!expect(kTkOpen, "Symbol ( expected.")) return false;
    for (;;) {
      if (kind() == kTkClose) break;
      if (kind() == kTkEndOfCode) return error("Symbol ) expected.");
      if (!add_expression(node)) return false;
      if (kind() == kTkComma) {
        advance();
        continue;
      }
      if (kind() == kTkClose) break;
      if (kind() == kTkEndOfCode) return error("Symbol ) expected.");
      return error("Symbol , or ) expected.");
    }
    auto count = static_cast<std::int32_t>(node.children.size());
    // A negative count means the number is not fixed, leaving kMaxArguments as the only limit. The
    // check comes before the closing parenthesis is consumed, so an error is placed there.
    std::int32_t wanted = resolved_argument_count(node.id);
    if (count > kMaxArguments || (wanted >= 0 && wanted != count))
      return error("Wrong number of arguments to function or script.");
    advance();
    return true;
  }

  // Both references are borrowed and must outlive the parser, which parse_tokens keeps as a local.
  const CCode& code_;
  const std::vector<RToken2>& tokens_;
  std::size_t at_ = 0;
  int depth_ = 0;
};

}  // namespace

// An empty list fails without recording an error. After any failure root may hold a partly built
// tree, so it is usable only when the result is true.
bool parse_tokens(const CCode& code, const std::vector<RToken2>& tokens, bool is_expression, RToken& root) {
  if (tokens.empty()) return false;
  Parser parser(code, tokens);
  return is_expression ? parser.expression_code(root) : parser.program(root);
}

}  // namespace vx
