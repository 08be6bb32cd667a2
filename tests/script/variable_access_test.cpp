// Variables of self, the globals and the locals are read and written in place, and
// expressions over them are computed on doubles. Every program here runs twice: once
// as written (the in-place way) and once with each variable reached through an
// instance value held in a variable, which the interpreter resolves the general
// way. Both must print the same, fail with the same message and leave the same
// variable lists byte for byte (saved form), string fields of reals included.
#include <gtest/gtest.h>

#include <string>

#include "base/byte_stream.h"
#include "script/code_class.h"
#include "script/code_error.h"
#include "script/code_exec.h"
#include "script/code_variable.h"
#include "script/variable_main.h"
#include "test_host.h"

namespace vx::test {
namespace {

struct Place {
  const char* name;
  const char* direct;   // prefix of a variable reached in place
  const char* general;  // prefix of the same variable reached the general way
};

// h holds the instance value of the place, written before the program runs.
const Place kPlaces[] = {
    {"self", "", "(h)."},
    {"self_qualified", "self.", "(h)."},
    {"global", "global.", "(h)."},
    {"local", "local.", "(h)."},
};

struct Outcome {
  bool ran = false;
  std::string error;  // the message after "at position N: "
  std::vector<std::string> output;
  Bytes self_list, globals;
};

// $ in text stands for the prefix.
std::string with_prefix(const std::string& text, const std::string& prefix) {
  std::string out;
  for (char ch : text) {
    if (ch == '$') out += prefix;
    else out += ch;
  }
  return out;
}

Outcome run(const std::string& program, const char* place, bool zero) {
  TestHost host;
  uninitialized_zero = zero;
  Outcome o;
  std::string setup = std::string("h = ") + (std::string(place) == "self" || std::string(place) == "self_qualified"
                                                 ? "id"
                                                 : place);
  CCode code(setup + "; " + program, false);
  EXPECT_TRUE(code.compile()) << program << ": " << error_text;
  RValue result;
  o.ran = execute(code, host.self(), host.other(), result);
  if (!o.ran) o.error = error_text.substr(error_text.find(": ", error_text.rfind("at position")) + 2);
  o.output = host.output;
  CWriteStream self_list, globals;
  host.instances[0]->variables.write(self_list);
  global_variables().write(globals);
  o.self_list = self_list.data();
  o.globals = globals.data();
  uninitialized_zero = false;
  return o;
}

struct Program {
  const char* what;
  const char* text;
  const char* error;  // expected run-time error, or "" for none
};

const Program kPrograms[] = {
    {"cells and plain values", "$i = 3; $a[$i] = $i; $a[$i, 2] = $i * 2; $b = $a[$i] + $a[$i, 2]; print($a[1], $b, $a)", ""},
    {"indices round ties to even", "$i = 2.5; $a[$i] = 1; $a[$i + 1, $i] = 2; print($a[2], $a[4, 2])", ""},
    {"loop filling and summing",
     "$s = 0; for ($i = 0; $i < 50; $i += 1) $a[$i] = $i; for ($i = 0; $i < 50; $i += 1) $s += $a[$i]; print($s)", ""},
    {"compound operators", "$k = 7; $k -= 2; $k *= 3; $k /= 2; $k |= 1; $k &= 6; $k ^= 3; $k += 0.5; print($k)", ""},
    {"reals keep the string field they carry",
     "$s = \"abc\"; $t = $s == \"abc\"; $a[1] = $t; $b = $t + 1; $c = -$t; $d[2, 3] = $t * 2; $e = $a[1]; $t += 1", ""},
    {"strings", "$s = \"x\"; $s += \"y\"; $a[2] = $s; $a[2] += $s; $b = $a[2] + \"!\"; print($b)", ""},
    {"conditions", "$i = 0; while ($i < 3 && $i >= 0) $i += 1; if (-$i < -2.5) print($i); do $i -= 1 until !$i", ""},
    {"comparison tolerance", "$a = 0.1; $b = 0.2; if ($a + $b == 0.3) print(1); if (1 == $a * 10.0000000001) print(2)", ""},
    {"negative index", "$i = -1; $a[$i] = 1", "Negative array index"},
    {"index of 32000", "$i = 32000; $a[1, $i] = 1", "Array index >= 32000"},
    {"string index", "$i = \"x\"; $q = $a[$i]", "Wrong type of array index"},
    {"string operand", "$i = \"x\"; $j = 1 + $i", "Wrong type of arguments to +."},
    {"string condition", "$i = \"x\"; if ($i) $j = 1", "Expression expected"},
    {"string compound", "$s = \"x\"; $s -= 1", "Wrong type of arguments to -."},
    {"compound with a string source", "$s = 1; $s += \"x\"", "Wrong type of arguments to +."},
    {"division by zero", "$z = 0; $q = 1 / $z", "Division by 0."},
    {"division by zero in place", "$k = 5; $k /= 0", "Division by 0."},
    {"modulo by zero in a condition", "$z = 0; if (3 mod $z) $q = 1", "Modulo by 0."},
    {"missing cell", "$a[3] = 1; $q = $a[5]", "Unknown variable a or array index out of bounds"},
    {"missing row", "$a[1, 3] = 1; $q = $a[2, 0] + 1", "Unknown variable a or array index out of bounds"},
    {"missing variable", "$q = $missing + 1", "Unknown variable missing"},
    {"missing index variable", "$a[$missing] = 1", "Unknown variable missing"},
    {"compound on a missing cell", "$a[2] = 1; $a[4] += 1", "Unknown variable a or array index out of bounds"},
    {"compound on a missing variable", "$n += 1", "Unknown variable n"},
};

class VariableAccess : public ::testing::TestWithParam<Place> {};

TEST_P(VariableAccess, InPlaceAgreesWithTheGeneralWay) {
  const Place& place = GetParam();
  for (bool zero : {false, true}) {
    for (const Program& p : kPrograms) {
      SCOPED_TRACE(std::string(p.what) + (zero ? " (uninitialized_zero)" : ""));
      Outcome direct = run(with_prefix(p.text, place.direct), place.name, zero);
      Outcome general = run(with_prefix(p.text, place.general), place.name, zero);
      if (!zero) {
        EXPECT_EQ(direct.error, p.error);
        EXPECT_EQ(direct.ran, *p.error == '\0');
      }
      EXPECT_EQ(direct.ran, general.ran);
      EXPECT_EQ(direct.error, general.error);
      EXPECT_EQ(direct.output, general.output);
      EXPECT_EQ(direct.self_list, general.self_list);
      EXPECT_EQ(direct.globals, general.globals);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Places, VariableAccess, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

TEST(VariableAccess, GlobalvarDeclaredWhileTheSourceRunsRedirectsTheWrite) {
  TestHost host;
  std::string error;
  ASSERT_TRUE(host.add_scripts({{"declare", "globalvar g; return 4"}}, error)) << error;
  CCode code("g = declare(); g[2] = g + 1", false);
  ASSERT_TRUE(code.compile()) << error_text;
  RValue result;
  ASSERT_TRUE(execute(code, host.self(), host.other(), result)) << error_text;
  EXPECT_EQ(host.instances[0]->variables.count(), 0);
  ASSERT_EQ(global_variables().count(), 1);
  const RVariable& g = global_variables().item(0);
  EXPECT_EQ(g.value, RValue(4.0));
  ASSERT_NE(g.cell(2), nullptr);
  EXPECT_EQ(*g.cell(2), RValue(5.0));
}

// The interpreter remembers where it last found each variable of a piece of code;
// running the code for other instances, after lists grew, were cleared or copied, and
// in fresh runs with new local lists must find the right variable every time.
TEST(VariableAccess, RememberedVariablesFollowTheirLists) {
  TestHost host;
  TestInstance& a = *host.instances[0];
  TestInstance& b = host.create(2);
  const std::int32_t n = user_variable_id("n");
  CCode code("var t; n += 1; c[n] = n; t = c[n] + n; return t * 10 + local.t", false);
  ASSERT_TRUE(code.compile()) << error_text;
  auto run_for = [&](TestInstance& instance) {
    RValue result;
    EXPECT_TRUE(execute(code, host.handle(instance), host.other(), result)) << error_text;
    return result.real;
  };
  auto n_of = [&](TestInstance& instance) {
    RValue out;
    EXPECT_TRUE(instance.variables.get(n, 0, out));
    return out.real;
  };
  a.variables.set(n, 0, RValue(0.0));
  b.variables.set(user_variable_id("z1"), 0, RValue(1.0));
  b.variables.set(n, 0, RValue(10.0));
  EXPECT_EQ(run_for(a), 22);   // n 1, t 2
  EXPECT_EQ(run_for(b), 242);  // n 11, t 22
  for (int k = 0; k < 50; ++k) a.variables.set(user_variable_id("grow" + std::to_string(k)), 0, RValue(1.0));
  EXPECT_EQ(run_for(a), 44);
  EXPECT_EQ(run_for(b), 264);
  b.variables.clear();
  RValue result;
  EXPECT_FALSE(execute(code, host.handle(b), host.other(), result));
  EXPECT_NE(error_text.find("Unknown variable n"), std::string::npos) << error_text;
  b.variables.set(n, 0, RValue(5.0));
  EXPECT_EQ(run_for(b), 132);
  b.variables.assign(a.variables);
  EXPECT_EQ(run_for(b), 66);
  EXPECT_EQ(n_of(a), 2);
  EXPECT_EQ(n_of(b), 3);
  CVariableList moved = std::move(a.variables);
  a.variables.set(n, 0, RValue(7.0));
  EXPECT_EQ(run_for(a), 176);
  RValue out;
  ASSERT_TRUE(moved.get(n, 0, out));
  EXPECT_EQ(out, RValue(2.0));
}

}  // namespace
}  // namespace vx::test
