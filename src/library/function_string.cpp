// The conversion and string functions of the math module, and the number-to-text rules.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "library/function_math.h"
#include "script/function_table.h"
#include "script/value_text.h"

namespace vx {

namespace {

// The cast matters where char is signed: bytes from 128 up would be negative and would pass as
// blanks.
bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Decimal text to a real: optional sign, digits with an optional point, optional
// exponent, with blanks around it. False when the text is no number or out of range.
bool text_to_real(std::string_view text, double& out) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  // The sign is taken off here because std::from_chars accepts no leading plus. A second sign, as
  // in "--5", then fails for lack of digits.
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::size_t i = 0;
  // Counts digits on both sides of the point, so "5." and ".5" are numbers while "." alone is not.
  int mantissa_digits = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++mantissa_digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++mantissa_digits;
  }
  // This also turns away words such as "inf" and "nan", which std::from_chars would accept.
  if (mantissa_digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t first = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    // An exponent mark needs at least one digit after its optional sign, so "1e" and "1e+" are
    // refused.
    if (j == first) return false;
    i = j;
  }
  // Anything left over, as in "12abc" or "1 2", makes the whole text invalid; no leading part is
  // used.
  if (i != text.size()) return false;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // out is written only after this test, so a failed call leaves the caller's variable unchanged.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  out = negative ? -value : value;
  return true;
}

// Signed, so that it compares directly with the 32-bit indices and counts that scripts pass.
std::int32_t text_size(std::string_view s) { return static_cast<std::int32_t>(s.size()); }

// Copy of count characters from the 1-based index: an index below 1 counts as 1, an
// index beyond the end or a negative count gives nothing, a count past the end is cut.
std::string_view copy_part(std::string_view s, std::int32_t index, std::int32_t count) {
  // The count is not shortened when the index is raised: index 0 with count 2 on "hello" gives
  // "he". Index 4 with count 10 gives "lo", since substr stops at the end.
  if (index < 1) index = 1;
  if (index > text_size(s) || count <= 0) return {};
  return s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

// Replaces the first or every non-overlapping occurrence of `find`, from the left.
RString replace_text(const RString& text, std::string_view find, std::string_view with, bool all) {
  std::string_view s = text.view();
  // An empty search text is found at every position without moving forward, so the loop below
  // would never end when all is true.
  if (find.empty()) return text;
  std::size_t at = s.find(find);
  if (at == std::string_view::npos) return text;
  std::string out;
  std::size_t from = 0;
  do {
    out.append(s, from, at - from);
    out.append(with);
    // The search resumes after the matched text in the source, so inserted text is not searched
    // again: replacing every "a" in "aba" by "aa" gives "aabaa" and stops.
    from = at + find.size();
    at = all ? s.find(find, from) : std::string_view::npos;
  } while (at != std::string_view::npos);
  // Adds what follows the last match, or the rest of the text after the first one when all is
  // false.
  out.append(s, from);
  return RString(out);
}

template <class Keep>
RString filtered(std::string_view s, Keep keep) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (keep(c)) out += c;
  return RString(out);
}

template <class Change>
RString mapped(std::string_view s, Change change) {
  std::string out(s);
  // Characters are changed one for one, so the length stays the same.
  for (char& c : out) c = change(c);
  return RString(out);
}

// Only the unaccented Latin letters count, so string_letters drops accented characters.
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

VX_BUILTIN(f_real) {
  if (args[0].is_real()) {
    result.set_real(args[0].real);
    return;
  }
  double value = 0;
  std::string_view text = args[0].str.view();
  bool blank = true;
  for (char c : text) blank = blank && is_blank(c);
  // Empty or all-blank text is no error: result keeps its initial value, whereas text such as
  // "abc" reports one.
  if (blank) return;
  if (text_to_real(text, value)) {
    result.set_real(value);
  } else {
    report_error("Error in function real().", false);
  }
}
VX_BUILTIN(f_string) { result.set_string(value_to_text(args[0])); }
VX_BUILTIN(f_string_format) {
  // A string passes through unchanged, without regard to the width and decimals.
  if (args[0].is_string()) {
    result = args[0];
    return;
  }
  std::string text = format_fixed(args[0].real, 18, int_argument(args[2]));
  std::int32_t total = int_argument(args[1]);
  // Pads on the left up to the requested width: a text of 4 characters with a total of 6 gets 2
  // spaces. A longer text is not cut.
  if (text_size(text) < total) text.insert(0, static_cast<std::size_t>(total - text_size(text)), ' ');
  result.set_string(RString(text));
}
VX_BUILTIN(f_chr) {
  // Only the low 8 bits count, so 321 gives the same character as 65, and -1 gives character 255.
  char c = static_cast<char>(round_int64(args[0].real) & 0xFF);
  result.set_string(RString(std::string_view(&c, 1)));
}
VX_BUILTIN(f_ord) {
  std::string_view s = args[0].str.view();
  // Read as unsigned so that characters above 127 give 128 to 255 instead of negative numbers. An
  // empty string gives 0.
  result.set_real(s.empty() ? 0 : static_cast<unsigned char>(s[0]));
}
VX_BUILTIN(f_string_length) { result.set_real(static_cast<double>(args[0].str.size())); }
VX_BUILTIN(f_string_pos) {
  std::string_view find = args[0].str.view();
  if (find.empty()) return;
  std::size_t at = args[1].str.view().find(find);
  // Positions start at 1, which leaves 0 free to mean not found.
  result.set_real(at == std::string_view::npos ? 0 : static_cast<double>(at + 1));
}
VX_BUILTIN(f_string_copy) {
  result.set_string(RString(copy_part(args[0].str.view(), int_argument(args[1]), int_argument(args[2]))));
}
VX_BUILTIN(f_string_char_at) { result.set_string(RString(copy_part(args[0].str.view(), int_argument(args[1]), 1))); }
VX_BUILTIN(f_string_delete) {
  std::string_view s = args[0].str.view();
  std::int32_t index = int_argument(args[1]);
  std::int32_t count = int_argument(args[2]);
  // Unlike copy_part, an index below 1 is not raised to 1; the text comes back whole.
  if (index < 1 || index > text_size(s) || count <= 0) {
    result.set_string(args[0].str);
    return;
  }
  std::string out(s.substr(0, static_cast<std::size_t>(index - 1)));
  // For "hello", index 2 and count 3, "h" is kept, 3 is less than the 4 characters from the index
  // on, and "o" is appended to give "ho". Comparing against the remaining length first also keeps
  // index - 1 + count from overflowing with a huge count.
  if (count < text_size(s) - index + 1) out.append(s.substr(static_cast<std::size_t>(index - 1 + count)));
  result.set_string(RString(out));
}
VX_BUILTIN(f_string_insert) {
  std::string_view piece = args[0].str.view();
  std::string_view s = args[1].str.view();
  std::int32_t index = int_argument(args[2]);
  // The piece goes before the character at the index: "xy" into "abc" at 3 gives "abxyc". Indices
  // below 1 insert at the front, those past the end append.
  std::size_t at = index < 1 ? 0 : std::min(static_cast<std::size_t>(index - 1), s.size());
  std::string out;
  out.reserve(s.size() + piece.size());
  out.append(s.substr(0, at)).append(piece).append(s.substr(at));
  result.set_string(RString(out));
}
VX_BUILTIN(f_string_lower) {
  // Only A to Z change, 32 being the distance between the two cases in ASCII; accented letters
  // stay as they are.
  result.set_string(mapped(args[0].str.view(), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }));
}
VX_BUILTIN(f_string_upper) {
  result.set_string(mapped(args[0].str.view(), [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }));
}
VX_BUILTIN(f_string_repeat) { result.set_string(RString::repeat(args[0].str.view(), int_argument(args[1]))); }
VX_BUILTIN(f_string_letters) { result.set_string(filtered(args[0].str.view(), is_letter)); }
VX_BUILTIN(f_string_digits) { result.set_string(filtered(args[0].str.view(), is_digit)); }
VX_BUILTIN(f_string_lettersdigits) {
  result.set_string(filtered(args[0].str.view(), [](char c) { return is_letter(c) || is_digit(c); }));
}
VX_BUILTIN(f_string_replace) { result.set_string(replace_text(args[0].str, args[1].str.view(), args[2].str.view(), false)); }
VX_BUILTIN(f_string_replace_all) {
  result.set_string(replace_text(args[0].str, args[1].str.view(), args[2].str.view(), true));
}
VX_BUILTIN(f_string_count) {
  std::string_view find = args[0].str.view();
  std::string_view s = args[1].str.view();
  // An empty text would match at the same place forever, because the step below is its length.
  if (find.empty()) return;
  int count = 0;
  // Each search starts after the previous match, so overlapping matches are not counted: "aa"
  // occurs once in "aaa" and twice in "aaaa".
  for (std::size_t at = s.find(find); at != std::string_view::npos; at = s.find(find, at + find.size())) ++count;
  result.set_real(count);
}

}  // namespace

void register_function_string() {
  register_function("real", f_real, 1);
  register_function("string", f_string, 1);
  // The count has to cover the highest args index the body reads: f_string_format uses args[2] and
  // so needs 3.
  register_function("string_format", f_string_format, 3);
  register_function("chr", f_chr, 1);
  register_function("ord", f_ord, 1);
  register_function("string_length", f_string_length, 1);
  register_function("string_pos", f_string_pos, 2);
  register_function("string_copy", f_string_copy, 3);
  register_function("string_char_at", f_string_char_at, 2);
  register_function("string_delete", f_string_delete, 3);
  register_function("string_insert", f_string_insert, 3);
  register_function("string_lower", f_string_lower, 1);
  register_function("string_upper", f_string_upper, 1);
  register_function("string_repeat", f_string_repeat, 2);
  register_function("string_letters", f_string_letters, 1);
  register_function("string_digits", f_string_digits, 1);
  register_function("string_lettersdigits", f_string_lettersdigits, 1);
  register_function("string_replace", f_string_replace, 3);
  register_function("string_replace_all", f_string_replace_all, 3);
  register_function("string_count", f_string_count, 2);
}

}  // namespace vx
