#pragma once

// The static row of a kind of transport.

#include <optional>

#include "game/models/gameplay/modules/transports/transport.h"
#include "json/record.h"

namespace game {

// The energy rules of a transport type.
struct EnergyTypeInfo final {
  double MaxEnergy = 0;
  double RecoveryPerMinute = 0;

  JSON_RECORD(EnergyTypeInfo, JF(MaxEnergy, "e"), JF(RecoveryPerMinute, "p"));
};

struct TransportType final {
  TransportTypeId Id{};
  double WalkMapSecondsCostPerCell = 0;  // seconds per map cell when travelling with it
  double MovementSpeed = 0;  // the hero's speed in a scene while mounted, cells per second
  std::optional<EnergyTypeInfo> EnergyInfo;  // absent for a type without energy

  JSON_RECORD(TransportType, JF(Id, "i"), JF(WalkMapSecondsCostPerCell, "o"),
              JF(MovementSpeed, "p"), JF(EnergyInfo, "e"));
};

}  // namespace game
