#pragma once

// A record whose members belong to a model not built yet: it is read as the generic JSON tree
// (unknown content is accepted) and written back as the text it was read from, so nothing the
// server sent is lost on the way back. One built in code, or cast from a tree (whose numbers and
// strings are one kind), has no text and is written as an empty object. Each record is its own
// type:
//
//   using UserGameData = OpaqueRecord<struct UserGameDataTag>;

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "json/contracts/contracts.h"
#include "json/value.h"

namespace game {

template <class Tag>
struct OpaqueRecord : json::Value {
  OpaqueRecord() = default;
  explicit OpaqueRecord(json::Value value) : json::Value(std::move(value)) {}
  using json::Value::operator=;

  // The JSON text the record was read from; empty when it was not read from text.
  std::string Source;
};

}  // namespace game

template <class Tag>
struct json::contract<game::OpaqueRecord<Tag>> {
  static constexpr bool nullable = true;
  template <class Out>
  static void Write(Out& out, const game::OpaqueRecord<Tag>& value, WriteCtx&) {
    if (value.Source.empty()) {
      out.PutAscii("{}");
    } else {
      out.PutJson(value.Source);
    }
  }
  // How far the text reader has gone into a value once it took the value's first token: a
  // keyword is taken whole, any other token by its first unit.
  static constexpr std::ptrdiff_t ReadLength(JsonToken token) noexcept {
    switch (token) {
      case JsonToken::True:
      case JsonToken::Null:
        return 4;
      case JsonToken::False:
        return 5;
      default:
        return 1;
    }
  }

  template <class Src>
  static void Read(Src& src, JsonToken token, game::OpaqueRecord<Tag>& value, ReadCtx&) {
    if constexpr (std::is_pointer_v<decltype(src.Mark())>) {
      const char* start = src.Mark() - ReadLength(token);
      static_cast<json::Value&>(value) = src.ParseValue(token);
      value.Source.assign(start, src.Mark());
    } else {
      static_cast<json::Value&>(value) = src.ParseValue(token);
      value.Source.clear();
    }
  }
};
