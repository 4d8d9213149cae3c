#pragma once

// A record whose members belong to a model not built yet: it is read as the generic JSON tree
// (unknown content is accepted) and written as an empty object. Each record is its own type:
//
//   using UserGameData = OpaqueRecord<struct UserGameDataTag>;

#include <utility>

#include "json/contracts/contracts.h"
#include "json/value.h"

namespace game {

template <class Tag>
struct OpaqueRecord : json::Value {
  OpaqueRecord() = default;
  explicit OpaqueRecord(json::Value value) : json::Value(std::move(value)) {}
  using json::Value::operator=;
};

}  // namespace game

template <class Tag>
struct json::contract<game::OpaqueRecord<Tag>>
    : json::contract_impl<game::OpaqueRecord<Tag>, json::Kind::Untyped> {};
