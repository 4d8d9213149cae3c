#pragma once

// One of the player's transports.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/entity_id.h"
#include "json/record.h"

namespace game {

struct StaticData;
struct TransportType;

enum class TransportTypeId : int32_t {
  Horse = 1,
};

// A transport's energy reserve.
struct EnergyObjectInfo final {
  double Energy = 0;

  int32_t CalcHash() const { return core::Hash::Of(Energy); }

  JSON_RECORD(EnergyObjectInfo, JF(Energy, "e"));
};

struct Transport final {
  int32_t Id = 0;  // unique among the player's transports
  TransportTypeId TypeId{};
  std::optional<EnergyObjectInfo> EnergyInfo;  // absent for a transport without energy

  // The static row of the transport's type, or null when the static data lacks it.
  std::shared_ptr<const TransportType> Type(const StaticData& staticData) const;
  // Whether the transport stands at exactly that scene of the owner. The transport's states are
  // not read yet: NotSupportedException.
  bool IsLocatedAt(EntityId owner, int32_t sceneId) const;

  int32_t CalcHash() const { return core::Hash::Of(Id).With(TypeId).With(EnergyInfo); }

  JSON_RECORD(Transport, JF(Id, "i"), JF(TypeId, "t"), JF(EnergyInfo, "e"));
};

}  // namespace game
