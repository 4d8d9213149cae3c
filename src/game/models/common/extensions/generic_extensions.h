#pragma once

// A deep copy through the value's JSON form.

#include <type_traits>
#include <utility>

#include "json/json_main.h"

namespace game {

// Writes the value to JSON and reads it back as the same type; members without a JSON mark are
// not copied.
template <class T>
T JsonClone(const T& value) {
  auto copy = json::FromJsonStr<T>(json::ToJsonStr(value));
  if constexpr (std::is_same_v<decltype(copy), T>) {
    return copy;
  } else {
    return std::move(copy).value();  // a record's JSON is an object, never null
  }
}

}  // namespace game
