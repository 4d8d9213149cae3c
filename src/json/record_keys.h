#pragma once

// Whether a JSON tree holds a record's own keys. Unknown keys are ignored when a record is read,
// so an object of another shape reads as a record of defaults; a reader that must tell the two
// apart asks here first.

#include <string_view>
#include <utility>

#include "json/record.h"
#include "json/value.h"

namespace json {

// True when `tree` is an object with at least one member under one of T's keys (Keys mode).
template <Record T>
bool HoldsAnyKeyOf(const Value& tree) {
  if (tree.GetKind() != Value::Kind::Object) return false;
  using Traits = record_traits<T>;
  static constexpr auto keys = Traits::Keys(Mode::Keys, std::make_index_sequence<Traits::size>());
  for (const auto& member : tree.AsObject()) {
    for (std::string_view key : keys) {
      if (member.first == key) return true;
    }
  }
  return false;
}

}  // namespace json
