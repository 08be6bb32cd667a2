/*
 * Turns source text into a flat token list in one forward pass. scan_tokens owns the loop: it
 * hands next_token the current position, which each call moves past the token it returns, and the
 * kind of the token before, which decides how a dot is read. Token text is copied as written, so
 * numbers are not converted here. A run ends with the end token or at the first character that no
 * rule or table accepts.
 */
#include "script/code_lexer.h"

#include <string_view>

#include "script/code_class.h"
#include "script/code_error.h"

namespace vx {

namespace {

struct Keyword {
  std::string_view text;
  std::int32_t kind;
};

// Matched against a whole word with exact case, so "ending" and "If" are both names. Words and
// symbols can share a kind: "begin" and "{" both give kTkBegin.
constexpr Keyword kKeywords[] = {
    {"begin", kTkBegin}, {"end", kTkEnd},         {"if", kTkIf},           {"then", kTkThen},
    {"else", kTkElse},   {"while", kTkWhile},     {"do", kTkDo},           {"for", kTkFor},
    {"with", kTkWith},   {"until", kTkUntil},     {"repeat", kTkRepeat},   {"exit", kTkExit},
    {"return", kTkReturn}, {"break", kTkBreak},   {"continue", kTkContinue}, {"switch", kTkSwitch},
    {"case", kTkCase},   {"default", kTkDefault}, {"and", kTkAnd},         {"or", kTkOr},
    {"not", kTkNot},     {"div", kTkDiv},         {"mod", kTkMod},         {"xor", kTkXor},
    {"var", kTkVar},     {"globalvar", kTkGlobalvar},
};

struct Operator {
  std::string_view text;
  std::int32_t kind;
};

// Tried before kSingles, so "<=" is one token and not "<" followed by "=".
constexpr Operator kPairs[] = {
    {":=", kTkAssign},    {"+=", kTkAddAssign}, {"-=", kTkSubAssign}, {"*=", kTkMulAssign}, {"/=", kTkDivAssign},
    {"&&", kTkAnd},       {"||", kTkOr},        {"<=", kTkLessEqual}, {"==", kTkEqual},     {"!=", kTkNotEqual},
    {"<>", kTkNotEqual},  {">=", kTkGreaterEqual}, {"|=", kTkOrAssign}, {"&=", kTkAndAssign}, {"^=", kTkXorAssign},
    {"<<", kTkShiftLeft}, {">>", kTkShiftRight}, {"^^", kTkXor},
};

// "=" gets the same kind as ":="; the parser tells assignment from comparison by where it stands.
constexpr Operator kSingles[] = {
    {"{", kTkBegin},   {"}", kTkEnd},     {"=", kTkAssign},    {"(", kTkOpen},        {")", kTkClose},
    {"[", kTkIndexOpen}, {"]", kTkIndexClose}, {";", kTkSemicolon}, {":", kTkColon},   {",", kTkComma},
    {"<", kTkLess},    {">", kTkGreater}, {"+", kTkPlus},      {"-", kTkMinus},       {"*", kTkTimes},
    {"/", kTkDivide},  {"!", kTkNot},     {".", kTkDot},       {"|", kTkBitOr},       {"&", kTkBitAnd},
    {"^", kTkBitXor},  {"~", kTkBitNot},
};

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The text with three blanks appended, read 1-based; reads past the end give 0.
class Source {
 public:
  explicit Source(const std::string& text) : s_(text + "   ") {}
  std::int32_t length() const { return static_cast<std::int32_t>(s_.size()); }
  char at(std::int32_t p) const { return p >= 1 && p <= length() ? s_[p - 1] : '\0'; }
  // The range excludes to: for "abc", text(1, 3) is "ab".
  std::string text(std::int32_t from, std::int32_t to) const { return s_.substr(from - 1, to - from); }

 private:
  std::string s_;
};

// Next token: produces one token at position p and advances p past it.
RToken1 next_token(const Source& s, std::int32_t& p, std::int32_t previous_kind) {
  const std::int32_t n = s.length();
  // Repeats because a comment may be followed by more blanks or another comment. The cast to
  // unsigned keeps bytes above 127 from counting as blanks where char is signed.
  for (;;) {
    while (p <= n && static_cast<unsigned char>(s.at(p)) <= 32) ++p;
    if (p > n) return RToken1{kTkEndOfCode, "", p};
    if (s.at(p) == '/' && s.at(p + 1) == '/') {
      while (p <= n && s.at(p) != '\r' && s.at(p) != '\n') ++p;
      // Skips one line-end character; in a CR LF pair the LF then goes as a blank.
      ++p;
      continue;
    }
    if (s.at(p) == '/' && s.at(p + 1) == '*') {
      // The search starts at the opening slash, so slash-star-slash is a whole comment.
      while (p < n && !(s.at(p) == '*' && s.at(p + 1) == '/')) ++p;
      // An unclosed comment stops the search at n; this step moves p beyond n, so the loop returns
      // the end token.
      p += 2;
      continue;
    }
    break;
  }
  const std::int32_t start = p;
  const char c = s.at(p);
  if (is_letter(c)) {
    while (is_letter(s.at(p)) || is_digit(s.at(p))) ++p;
    std::string word = s.text(start, p);
    for (const Keyword& k : kKeywords)
      if (k.text == word) return RToken1{k.kind, std::move(word), start};
    return RToken1{kTkName, std::move(word), start};
  }
  // A dot right after a name is the member dot even before a digit (a.5).
  if (is_digit(c) || c == '$' || (c == '.' && is_digit(s.at(p + 1)) && previous_kind != kTkName)) {
    // The "$" stays in the text. In the other branch digits and dots are taken in any mix, so
    // "1.2.3" is one token.
    if (c == '$') {
      ++p;
      while (is_hex(s.at(p))) ++p;
    } else {
      while (is_digit(s.at(p)) || s.at(p) == '.') ++p;
    }
    return RToken1{kTkNumber, s.text(start, p), start};
  }
  if (c == '\'' || c == '"') {
    ++p;
    const std::int32_t from = p;
    while (p <= n && s.at(p) != c) ++p;
    RToken1 token{kTkString, s.text(from, p), start};
    ++p;  // the closing quote, or past the end when it is missing
    return token;
  }
  if (p < n) {
    const char pair[2] = {c, s.at(p + 1)};
    for (const Operator& o : kPairs)
      if (o.text == std::string_view(pair, 2)) {
        p += 2;
        return RToken1{o.kind, std::string(o.text), start};
      }
  }
  for (const Operator& o : kSingles)
    if (o.text[0] == c) {
      ++p;
      return RToken1{o.kind, std::string(o.text), start};
    }
  ++p;
  return RToken1{kTkError, std::string(1, c), start};
}

}  // namespace

bool scan_tokens(const CCode& code, std::vector<RToken1>& tokens) {
  tokens.clear();
  Source s(code.text());
  std::int32_t p = 1;
  // Any kind but kTkName would do here: it lets a leading ".5" be read as a number.
  std::int32_t previous = kTkEndOfCode;
  for (;;) {
    RToken1 token = next_token(s, p, previous);
    previous = token.kind;
    if (token.kind == kTkError) {
      code_error(code, token.position, "Unexpected symbol.");
      return false;
    }
    // token is moved from here, so the end test below must read the stored element. The end token
    // is stored as well.
    tokens.push_back(std::move(token));
    if (tokens.back().kind == kTkEndOfCode) return true;
  }
}

}  // namespace vx
