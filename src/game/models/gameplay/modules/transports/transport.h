#pragma once

// One of the player's transports.

#include <cstdint>

#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

enum class TransportTypeId : int32_t {
  Horse = 1,
};

struct Transport final {
  int32_t Id = 0;  // unique among the player's transports
  TransportTypeId TypeId{};

  int32_t CalcHash() const { return core::Hash::Of(Id).With(TypeId); }

  JSON_RECORD(Transport, JF(Id, "i"), JF(TypeId, "t"));
};

}  // namespace game
