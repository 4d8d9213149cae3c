#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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

  JsonToken NextToken() {
    SkipWhiteSpace();
    if (_p == _end) ThrowEndOfJson();
    unsigned char c = static_cast<unsigned char>(*_p++);
    JsonToken token = detail::TokenTable[c];
    if (token == JsonToken::None || token >= JsonToken::True) return KeywordOrFail(token);
    return token;
  }

  // The text of a String or Number token just read: a view into the source when the string has
  // no escape, else into `scratch`.
  std::string_view ReadText(JsonToken token, std::string& scratch) {
    return token == JsonToken::String ? ReadString(scratch) : ReadNumber();
  }
  // A member's key, read as a string from the current position whatever token came before.
  std::string_view ReadKey(std::string& scratch) { return ReadString(scratch); }
  // The next token must be a colon.
  void ExpectColon() {
    if (NextToken() != JsonToken::Colon) ThrowExpectedColon();
  }
  // Skips the value that starts with `token` by the grammar of Parse.
  void SkipValue(JsonToken token) { SkipValueOf<true>(token); }
  Value ParseValue(JsonToken token);

  // Nesting of objects and arrays, limited to MaxNestingDepth.
  void EnterNesting() {
    if (++_depth > MaxNestingDepth) ThrowTooDeep();
  }
  void LeaveNesting() noexcept { --_depth; }

  [[noreturn]] void ThrowUnrecognized() const;
  [[noreturn]] void ThrowExpectedColon() const;
  [[noreturn]] static void ThrowEndOfJson();
  [[noreturn]] static void ThrowEndOfText();

  // A position to come back to (the map contract re-reads an object when its insert fails).
  const char* Mark() const noexcept { return _p; }
  void Rewind(const char* mark) noexcept { _p = mark; }

  // UTF-16 units from the start of the source to the position.
  size_t Index() const noexcept { return Utf16Index(_p); }

 private:
  static bool IsWhiteSpace(unsigned char c) noexcept {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
  }
  static bool EndsNumber(unsigned char c) noexcept {
    return c <= 0x20 || c == ',' || c == ']' || c == '}';
  }

  void SkipWhiteSpace() noexcept {
    while (_p != _end && IsWhiteSpace(static_cast<unsigned char>(*_p))) ++_p;
  }
  JsonToken KeywordOrFail(JsonToken token);
  [[noreturn]] void ThrowTooDeep() const;
  [[noreturn]] void ThrowNoToken(const char* at) const;
  size_t Utf16Index(const char* at) const noexcept;

  std::string_view ReadString(std::string& scratch) {
    const char* start = _p;
    const char* q = start;
    while (q != _end && *q != '"' && *q != '\\') ++q;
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
  std::string_view ReadNumber() noexcept {
    const char* start = _p - 1;
    while (_p != _end && !EndsNumber(static_cast<unsigned char>(*_p))) ++_p;
    return {start, static_cast<size_t>(_p - start)};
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
