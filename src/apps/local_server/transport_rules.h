#pragma once

// The player's transports as the local server keeps them (the section "tr"), the served
// transport types (the static section "tr") and the rules over them.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "apps/local_server/inventory_records.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_records.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

constexpr int32_t kHorseTransportType = 1;

struct TransportEnergy {
  double Energy = 0;
  JSON_RECORD(TransportEnergy, JF(Energy, "e"));
};

struct TransportActivity {
  int64_t FromTime = 0;
  int64_t UntilTime = 0;
  JSON_RECORD(TransportActivity, JF(FromTime, "f"), JF(UntilTime, "u"));
};

struct TransportAtScene {
  OwnerId SceneOwner;
  int32_t SceneId = 0;
  JSON_RECORD(TransportAtScene, JF(SceneOwner, "f"), JF(SceneId, "h"));
};

struct TransportMoving {
  OwnerId FromSceneOwner;
  int32_t FromSceneId = 0;
  OwnerId ToSceneOwner;
  int32_t ToSceneId = 0;
  JSON_RECORD(TransportMoving, JF(FromSceneOwner, "f"), JF(FromSceneId, "h"), JF(ToSceneOwner, "t"),
              JF(ToSceneId, "x"));
};

struct Transport {
  int32_t Id = 0;
  int32_t TypeId = 0;
  int32_t StorageId = 0;
  std::optional<TransportEnergy> EnergyInfo;
  std::optional<TransportActivity> ActivityInfo;  // present while charged
  std::optional<TransportAtScene> AtSceneState;
  std::optional<TransportMoving> MovingState;
  JSON_RECORD(Transport, JF(Id, "i"), JF(TypeId, "t"), JF(StorageId, "s"), JF(EnergyInfo, "e"),
              JF(ActivityInfo, "a"), JF(AtSceneState, "o"), JF(MovingState, "m"));
};

struct TransportsSection {
  int32_t NextTransportId = 1;
  std::optional<int32_t> MountedTransportId;
  std::vector<Transport> Transports;
  ItemContainer Inventory;

  Transport* Find(int32_t transportId);
  JSON_RECORD_DECL(TransportsSection, JF(NextTransportId, "n"), JF(MountedTransportId, "c"),
                   JF(Transports, "t"), JF(Inventory, "i"));
};

struct TransportActivityRow {
  int64_t MaxTimeTicks = 0;
  base::Dictionary<int32_t, int32_t> ChargeIngredients;  // item type -> units of one charge
  int64_t TimePerChargeTicks = 0;
  JSON_RECORD(TransportActivityRow, JF(MaxTimeTicks, "c"), JF(ChargeIngredients, "i"),
              JF(TimePerChargeTicks, "t"));
};

struct TransportEnergyRow {
  double MaxEnergy = 0;
  double RecoveryPerMinute = 0;
  JSON_RECORD(TransportEnergyRow, JF(MaxEnergy, "e"), JF(RecoveryPerMinute, "p"));
};

struct TransportTypeRow {
  int32_t Id = 0;
  int32_t StorageId = 0;  // the storage type each transport of the type gets
  double WalkMapSecondsCostPerCell = 0;
  double MovementSpeed = 0;
  std::optional<TransportActivityRow> ActivityInfo;
  std::optional<TransportEnergyRow> EnergyInfo;
  JSON_RECORD(TransportTypeRow, JF(Id, "i"), JF(StorageId, "s"), JF(WalkMapSecondsCostPerCell, "o"),
              JF(MovementSpeed, "p"), JF(ActivityInfo, "a"), JF(EnergyInfo, "e"));
};

struct TransportSectionRows {
  std::vector<TransportTypeRow> Types;
  double MountSeconds = 0;
  double DismountSeconds = 0;

  const TransportTypeRow* Type(int32_t typeId) const;
  JSON_RECORD(TransportSectionRows, JF(Types, "t"), JF(MountSeconds, "m"),
              JF(DismountSeconds, "d"));
};

// A fresh transport of `type`: full energy, and an activity at the zero time when the type has
// one, so the next advance deactivates it. Its id, storage and place are the caller's.
Transport NewTransportOf(const TransportTypeRow& type);

// Adds a transport of `type` standing at the scene, with its own storage of the type's storage
// type in the transports' container, under the section's next transport id.
Transport& AddTransport(TransportsSection& transports, const TransportTypeRow& type,
                        const TransportAtScene& at);

struct CommandAnswer;
struct PlayerState;

bool IsTransportCommand(std::string_view serverMethod);
// Applies "Transport.Mount", "Transport.Dismount" or "Transport.Charge" with its input at `now`
// (the kept data's time); a refusal is a RuleFault. Mounting and dismounting put the player's
// object into a state that ends after the table's seconds; the mounted transport changes then.
CommandAnswer ApplyTransportCommand(PlayerState& state, int64_t accountId,
                                    std::string_view serverMethod, const RawJson& input,
                                    int64_t now);

}  // namespace local_server
