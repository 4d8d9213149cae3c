#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "json/json_exception.h"
#include "json/readers/json_token.h"
#include "json/value.h"

namespace json {

namespace detail {

constexpr std::array<JsonToken, 256> MakeTokenTable() noexcept {
  std::array<JsonToken, 256> table{};
  table.fill(JsonToken::None);
  table['{'] = JsonToken::CurlyOpen;
  table['}'] = JsonToken::CurlyClose;
  table['['] = JsonToken::SquaredOpen;
  table[']'] = JsonToken::SquaredClose;
  table[':'] = JsonToken::Colon;
  table[','] = JsonToken::Comma;
  table['"'] = JsonToken::String;
  for (char c : std::string_view("0123456789+-.IN"))
    table[static_cast<unsigned char>(c)] = JsonToken::Number;
  table['t'] = JsonToken::True;
  table['f'] = JsonToken::False;
  table['n'] = JsonToken::Null;
  return table;
}

// The token each first unit starts (None for a unit that starts none).
inline constexpr std::array<JsonToken, 256> TokenTable = MakeTokenTable();

constexpr bool IsWhiteSpace(unsigned char c) noexcept {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The first quotation mark or backslash in [p, end), or end. 16 bytes a step where SSE2 is
// there; the plain loop takes the tail and other targets.
inline const char* FindQuoteOrBackslash(const char* p, const char* end) noexcept {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  while (end - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash))));
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
#endif
  while (p != end && *p != '"' && *p != '\\') ++p;
  return p;
}

// The first unit in [p, end) that is not white space, or end, once the unit before p was white
// space. Compiled once: only text with runs of blanks (indentation) gets here.
const char* SkipWhiteSpaceRun(const char* p, const char* end) noexcept;

// The first unit in [p, end) that is not white space, or end. Compact text has none or one
// blank before a token, so the first two units are looked at here and a longer run is left to
// the wide scan. Always inlined, as the token source's other steps below: the readers' hot
// path is then the same code whichever unit compiles the binder that calls it.
[[gnu::always_inline]] inline const char* SkipWhiteSpace(const char* p, const char* end) noexcept {
  if (p == end || !IsWhiteSpace(static_cast<unsigned char>(*p))) return p;
  ++p;
  if (p == end || !IsWhiteSpace(static_cast<unsigned char>(*p))) return p;
  return SkipWhiteSpaceRun(p + 1, end);
}

}  // namespace detail

// The JSON reader over UTF-8 text. It is lenient (missing, repeated and trailing commas, number-
// like words, trailing text after the value) and byte-transparent: only ASCII units steer it, so
// text that is not valid UTF-8 passes through unchanged. Numbers are not converted: they come out
// as their source text. Indices in messages count UTF-16 units from the start of the source.
//
// Besides Parse and Skip it is the token source of the typed binders (NextToken, ReadText,
// ReadKey, ExpectColon, SkipValue, ParseValue), so the typed and the tree roads share one grammar.
// One instance per parse, one thread.
class JsonReaderStr {
 public:
  explicit JsonReaderStr(std::string_view json, size_t start = 0)
      : _begin(json.data()),
        _p(json.data() + std::min(start, json.size())),
        _end(json.data() + json.size()) {}

  // The tree of one value, or null when nothing but white space remains. Nothing after the
  // value is looked at.
  Value Parse();
  // Like Parse without building anything; after a backslash and u it always steps over 4 units.
  void Skip();
  // The UTF-16 unit spelled by four hexadecimal digits (any other unit counts as 0).
  static char16_t ParseUnicode(char16_t c1, char16_t c2, char16_t c3, char16_t c4) noexcept;

  // True when every unit from the position on is white space (or there is none).
  bool IsNullOrEmpty() const noexcept;

  [[gnu::always_inline]] JsonToken NextToken() {
    const char* p = detail::SkipWhiteSpace(_p, _end);
    if (p == _end) ThrowEndOfJson();
    unsigned char c = static_cast<unsigned char>(*p++);
    _p = p;
    JsonToken token = detail::TokenTable[c];
    if (token == JsonToken::None || token >= JsonToken::True) return KeywordOrFail(token);
    return token;
  }

  // The text of a String or Number token just read: a view into the source when the string has
  // no escape, else into `scratch`.
  [[gnu::always_inline]] std::string_view ReadText(JsonToken token, std::string& scratch) {
    return token == JsonToken::String ? ReadString(scratch) : ReadNumber();
  }
  // A String token just read, decoded into `out` (its capacity reused).
  [[gnu::always_inline]] void ReadStringInto(std::string& out) {
    const char* start = _p;
    const char* q = detail::FindQuoteOrBackslash(start, _end);
    if (q == _end) ThrowEndOfText();
    out.assign(start, q);
    if (*q == '"') {
      _p = q + 1;
      return;
    }
    _p = q;
    DecodeEscapedRest(out);
  }
  // A Number token just read, converted by the rules of scalar_text::CreateLong in the same scan:
  // signs anywhere (the last wins), digits wrap around, the first '.' ends the digits read, any
  // other unit before it is a format failure.
  int64_t ReadLong() {
    const char* p = _p - 1;
    uint64_t value = 0;
    bool negative = false;
    bool bad = false;
    for (; p != _end; ++p) {
      auto c = static_cast<unsigned char>(*p);
      if (static_cast<unsigned>(c - '0') < 10u) {
        value = value * 10 + (c - '0');
      } else if (EndsNumber(c) || c == '.') {
        break;
      } else if (c == '-' || c == '+') {
        negative = c == '-';
      } else {
        bad = true;
      }
    }
    if (p != _end && *p == '.') {
      while (p != _end && !EndsNumber(static_cast<unsigned char>(*p))) ++p;
    }
    _p = p;
    if (bad) ThrowNumberFormat();
    return static_cast<int64_t>(negative ? 0 - value : value);
  }

  // A member's key, read as a string from the current position whatever token came before.
  [[gnu::always_inline]] std::string_view ReadKey(std::string& scratch) {
    return ReadString(scratch);
  }
  // The next token must be a colon.
  [[gnu::always_inline]] void ExpectColon() {
    if (NextToken() != JsonToken::Colon) ThrowExpectedColon();
  }
  // Skips the value that starts with `token` by the grammar of Parse.
  void SkipValue(JsonToken token) { SkipValueOf<true>(token); }
  Value ParseValue(JsonToken token);

  // Nesting of objects and arrays, limited to MaxNestingDepth.
  [[gnu::always_inline]] void EnterNesting() {
    if (++_depth > MaxNestingDepth) ThrowTooDeep();
  }
  void LeaveNesting() noexcept { --_depth; }

  [[noreturn]] void ThrowUnrecognized() const;
  [[noreturn]] void ThrowExpectedColon() const;
  [[noreturn]] static void ThrowEndOfJson();
  [[noreturn]] static void ThrowEndOfText();
  [[noreturn]] static void ThrowNumberFormat();

  // A position to come back to (the map contract re-reads an object when its insert fails).
  const char* Mark() const noexcept { return _p; }
  void Rewind(const char* mark) noexcept { _p = mark; }

  // UTF-16 units from the start of the source to the position.
  size_t Index() const noexcept { return Utf16Index(_p); }

 private:
  static bool IsWhiteSpace(unsigned char c) noexcept { return detail::IsWhiteSpace(c); }
  static bool EndsNumber(unsigned char c) noexcept {
    return c <= 0x20 || c == ',' || c == ']' || c == '}';
  }

  JsonToken KeywordOrFail(JsonToken token);
  [[noreturn]] void ThrowTooDeep() const;
  [[noreturn]] void ThrowNoToken(const char* at) const;
  size_t Utf16Index(const char* at) const noexcept;

  [[gnu::always_inline]] std::string_view ReadString(std::string& scratch) {
    const char* start = _p;
    const char* q = detail::FindQuoteOrBackslash(start, _end);
    if (q == _end) ThrowEndOfText();
    if (*q == '"') {
      _p = q + 1;
      return {start, static_cast<size_t>(q - start)};
    }
    scratch.assign(start, q);
    _p = q;
    DecodeEscapedRest(scratch);
    return scratch;
  }
  void DecodeEscapedRest(std::string& out);
  [[gnu::always_inline]] std::string_view ReadNumber() noexcept {
    const char* start = _p - 1;
    const char* p = _p;
    while (p != _end && !EndsNumber(static_cast<unsigned char>(*p))) ++p;
    _p = p;
    return {start, static_cast<size_t>(p - start)};
  }

  template <bool ParseGrammar>
  void SkipValueOf(JsonToken token);
  template <bool ParseGrammar>
  void SkipString();
  Value ParseObject();
  Value ParseArray();

  const char* _begin;
  const char* _p;
  const char* _end;
  int _depth = 0;
  std::string _sb;  // reused for every escaped text of one parse
};

}  // namespace json
