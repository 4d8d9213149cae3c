/*
 * Lays a Value tree out as a flat token list once, in the constructor, then serves it by moving an
 * index. Entries point into the tree instead of copying it, so the tree must outlive the walker
 * and stay unchanged. Skipping and copying act on the token just taken, so NextToken has to come
 * first.
 */
#include "json/readers/tree_walker.h"

#include "json/json_exception.h"

namespace json {

TreeWalker::TreeWalker(const Value& root) { Flatten(root, 0); }

// Nesting is checked here, once, as the tree is flattened; the binders' nesting calls then have
// nothing left to check.
void TreeWalker::Flatten(const Value& value, int depth) {
  switch (value.GetKind()) {
    case Value::Kind::Null:
      _tokens.push_back({JsonToken::Null, nullptr, &value});
      return;
    case Value::Kind::Bool:
      _tokens.push_back({value.AsBool() ? JsonToken::True : JsonToken::False, nullptr, &value});
      return;
    case Value::Kind::Text:
      _tokens.push_back({JsonToken::String, &value.AsText(), &value});
      return;
    case Value::Kind::Array:
    case Value::Kind::Object:
      break;
  }
  // depth counts the containers around this one. The index in the message is the number of tokens
  // listed so far, not a text position.
  if (depth + 1 > MaxNestingDepth) {
    throw JsonException("JSON nesting depth exceeds " + std::to_string(MaxNestingDepth) +
                        " at index " + std::to_string(_tokens.size()));
  }
  if (value.GetKind() == Value::Kind::Array) {
    _tokens.push_back({JsonToken::SquaredOpen, nullptr, &value});
    for (const Value& item : value.AsArray()) Flatten(item, depth + 1);
    _tokens.push_back({JsonToken::SquaredClose, nullptr, nullptr});
  } else {
    _tokens.push_back({JsonToken::CurlyOpen, nullptr, &value});
    for (const auto& [key, item] : value.AsObject()) {
      // A key entry has no value, so ParseValue must not be called for it.
      _tokens.push_back({JsonToken::String, &key, nullptr});
      _tokens.push_back({JsonToken::Colon, nullptr, nullptr});
      Flatten(item, depth + 1);
    }
    _tokens.push_back({JsonToken::CurlyClose, nullptr, nullptr});
  }
}

// A scalar is a single entry and already passed. A container's own opening counts as 1: in [[1],2]
// the count goes to 2, back to 1, and reaches 0 at the last bracket.
void TreeWalker::SkipValue(JsonToken token) {
  if (token != JsonToken::CurlyOpen && token != JsonToken::SquaredOpen) return;
  for (int open = 1; open > 0;) {
    JsonToken t = _tokens[_pos++].token;
    if (t == JsonToken::CurlyOpen || t == JsonToken::SquaredOpen) ++open;
    if (t == JsonToken::CurlyClose || t == JsonToken::SquaredClose) --open;
  }
}

Value TreeWalker::ParseValue(JsonToken token) {
  // Copied before skipping, because SkipValue moves _pos away from the opening token's entry.
  Value copy = *_tokens[_pos - 1].value;
  SkipValue(token);
  return copy;
}

void TreeWalker::ThrowUnrecognized() const {
  throw JsonException("Unrecognized JSON token at index " + std::to_string(_pos));
}

}  // namespace json
