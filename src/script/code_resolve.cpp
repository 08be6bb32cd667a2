/*
 * Turns raw tokens into resolved ones in a single pass that yields one output token for each input
 * token, so order and positions carry over. A name directly before an opening parenthesis must be
 * a function; any other name is tried as a constant and, failing that, becomes a variable.
 * Literals get their value here, and an unknown function is the one case that stops the pass.
 */
#include "script/code_resolve.h"

#include <cmath>

#include "script/code_class.h"
#include "script/code_constant.h"
#include "script/code_error.h"
#include "script/code_variable.h"
#include "script/script_host.h"

namespace vx {

namespace {

// A character that is no hex digit counts as 0 and still takes up a place in number_value.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// Resource names first, then trigger constant names, then the constant table.
bool find_named_constant(std::string_view name, RValue& out) {
  const RScriptHost& host = script_host();
  if (std::int32_t index = host.find_resource_name(name); index >= 0) {
    out = RValue(static_cast<double>(index));
    return true;
  }
  if (std::int32_t index = host.find_trigger_constant(name); index >= 0) {
    out = RValue(static_cast<double>(index));
    return true;
  }
  return find_constant(name, out);
}

}  // namespace

// Without a dollar sign, digits before the first dot build the whole part and later ones are
// divided by growing powers of ten: "1.2.5" gives 1 + 2/10 + 5/100 = 1.25. "$1F" gives 1 * 16 + 15
// = 31.
double number_value(std::string_view text) {
  double value = 0;
  std::size_t dollar = text.find('$');
  if (dollar != std::string_view::npos) {
    for (char c : text.substr(dollar + 1)) value = value * 16 + hex_digit(c);
    return value;
  }
  bool after_dot = false;
  int k = 0;
  for (char c : text) {
    if (c == '.') {
      after_dot = true;  // later dots are ignored
    } else if (!after_dot) {
      value = value * 10 + (c - '0');
    } else {
      ++k;
      value += (c - '0') / std::pow(10.0, k);
    }
  }
  return value;
}

bool resolve_tokens(const CCode& code, const std::vector<RToken1>& raw, std::vector<RToken2>& tokens) {
  tokens.clear();
  tokens.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const RToken1& t = raw[i];
    RToken2 out;
    out.kind = t.kind;
    out.position = t.position;
    switch (t.kind) {
      case kTkName:
        if (i + 1 < raw.size() && raw[i + 1].kind == kTkOpen) {
          std::int32_t id = resolve_function(t.text);
          if (id < 0) {
            code_error(code, t.position, "Unknown function or script: " + t.text);
            return false;
          }
          out.kind = kTkFunction;
          out.id = id;
        } else if (find_named_constant(t.text, out.value)) {
          out.kind = kTkConstant;
        } else {
          out.kind = kTkVariable;
          // No failure check is needed, since variable_id registers a name it has not met.
          out.id = variable_id(t.text);
        }
        break;
      case kTkNumber:
        out.kind = kTkConstant;
        out.value = RValue(number_value(t.text));
        break;
      case kTkString:
        out.kind = kTkConstant;
        out.value = RValue(std::string_view(t.text));
        break;
      default:
        break;
    }
    tokens.push_back(std::move(out));
  }
  return true;
}

}  // namespace vx
