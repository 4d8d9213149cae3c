#pragma once

// The static row of a kind of transport.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "json/record.h"

namespace game {

// The charging rules of a transport type.
struct ActivityTypeInfo final {
  base::TimeSpan MaxTime;  // the longest remaining activity a charge may reach
  // Item type id to count: the fuel one charge consumes.
  base::Dictionary<int32_t, int32_t> ChargeIngredients;
  base::TimeSpan TimePerCharge;  // added per charge

  JSON_RECORD(ActivityTypeInfo, JF(MaxTime, "c"), JF(ChargeIngredients, "i"),
              JF(TimePerCharge, "t"));
};

// The energy rules of a transport type.
struct EnergyTypeInfo final {
  double MaxEnergy = 0;
  double RecoveryPerMinute = 0;

  JSON_RECORD(EnergyTypeInfo, JF(MaxEnergy, "e"), JF(RecoveryPerMinute, "p"));
};

struct TransportType final {
  TransportTypeId Id{};
  StorageTypeId StorageId{};             // the storage type made for each transport of this type
  double WalkMapSecondsCostPerCell = 0;  // seconds per map cell when travelling with it
  double MovementSpeed = 0;  // the hero's speed in a scene while mounted, cells per second
  std::optional<ActivityTypeInfo> ActivityInfo;  // absent for a type that is never charged
  std::optional<EnergyTypeInfo> EnergyInfo;      // absent for a type without energy

  // A new transport of this type: full energy when the type has energy rules, and an activity
  // part at the zero time when it has charging rules, so the next normalization step deactivates
  // it. Id, storage and place are the caller's to set.
  std::shared_ptr<Transport> AsObject() const;

  JSON_RECORD(TransportType, JF(Id, "i"), JF(StorageId, "s"), JF(WalkMapSecondsCostPerCell, "o"),
              JF(MovementSpeed, "p"), JF(ActivityInfo, "a"), JF(EnergyInfo, "e"));
};

}  // namespace game
