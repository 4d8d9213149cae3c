#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "json/readers/json_token.h"
#include "json/value.h"

namespace json {

// A token source over a generic tree, so that casting a tree runs the same binders as reading
// text: a string and a number's text both come out as String, objects as their keys, colons and
// values in document order. One instance per cast, one thread.
class TreeWalker {
 public:
  explicit TreeWalker(const Value& root);

  JsonToken NextToken() { return _tokens[_pos++].token; }
  std::string_view ReadText(JsonToken, std::string&) const { return *_tokens[_pos - 1].text; }
  std::string_view ReadKey(std::string&) const { return *_tokens[_pos - 1].text; }
  void ExpectColon() { ++_pos; }
  // Skips the rest of the value that started with the token just taken.
  void SkipValue(JsonToken token);
  // A copy of the value that started with the token just taken; its tokens are skipped.
  Value ParseValue(JsonToken token);

  void EnterNesting() noexcept {}
  void LeaveNesting() noexcept {}
  [[noreturn]] void ThrowUnrecognized() const;

  size_t Mark() const noexcept { return _pos; }
  void Rewind(size_t mark) noexcept { _pos = mark; }

 private:
  struct Entry {
    JsonToken token;
    const std::string* text;  // key or text; null for other tokens
    const Value* value;       // the value a token starts; null for keys and colons
  };

  void Flatten(const Value& value, int depth);

  std::vector<Entry> _tokens;
  size_t _pos = 0;
};

}  // namespace json
