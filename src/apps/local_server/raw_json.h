#pragma once

// A member whose content another part of the local server owns, or nobody reads yet: kept as
// the JSON text it was read from and written back unchanged.

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "json/contracts/contracts.h"
#include "json/value.h"

namespace local_server {

struct RawJson {
  std::string Text;  // empty: written as an empty object
};

}  // namespace local_server

template <>
struct json::contract<local_server::RawJson> {
  static constexpr bool nullable = true;
  template <class Out>
  static void Write(Out& out, const local_server::RawJson& value, WriteCtx&) {
    if (value.Text.empty()) {
      out.PutAscii("{}");
    } else {
      out.PutJson(value.Text);
    }
  }
  // How far the reader has gone into a value once it took the value's first token.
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
  static void Read(Src& src, JsonToken token, local_server::RawJson& value, ReadCtx&) {
    if constexpr (std::is_pointer_v<decltype(src.Mark())>) {
      const char* start = src.Mark() - ReadLength(token);
      src.ParseValue(token);
      value.Text.assign(start, src.Mark());
    } else {
      src.ParseValue(token);
      value.Text.clear();
    }
  }
};
