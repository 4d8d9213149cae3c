/*
 * Carries out three player commands on transports: charging one from the fuel in its own storage,
 * mounting one and dismounting. ApplyTransportCommand picks the handler by method name; the
 * handler parses its input, checks the state and throws a RuleFault on refusal before it changes
 * anything, then answers with a JSON fragment of what changed. Mounting and dismounting share
 * their idle check and their timed state on the player's object, and they only read
 * MountedTransportId here. The lookups and AddTransport at the end work on the same
 * TransportsSection that the handlers use.
 */
#include "apps/local_server/transport_rules.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "json/json_main.h"
#include "json/record_define.h"

namespace local_server {

namespace {

// Covers more than unknown methods: missing transports, scenes and players use it too, as do
// mounting while mounted and dismounting while not.
constexpr int32_t kTransportUnknownCode = 0;
constexpr int32_t kCannotBeCharged = 700;
constexpr int64_t kTransportTicksPerMs = 10000;

struct TransportIdInput {
  int32_t TransportId = 0;
  JSON_RECORD(TransportIdInput, JF(TransportId, "x"));
};

// The fuel-slot items of `typeId` in the storage, fewest units first.
std::vector<Item*> FuelOf(ItemStorage& storage, const StorageTypeRow& type, int32_t typeId) {
  std::vector<Item*> items;
  // Walks only the slots the storage type marks as fuel, so the same item type lying in another
  // slot is never counted or burned. Empty slots and items still being crafted are passed over.
  for (int32_t index : type.SlotsOf(slot_types::kFuel)) {
    Item* item = storage.At(index);
    if (item && item->TypeId == typeId && !item->IsBeingCrafted()) items.push_back(item);
  }
  // Small stacks go first so that charging empties slots early; the stable sort keeps slot order
  // between equal stacks, which makes the choice repeatable.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item* a, const Item* b) { return a->Count() < b->Count(); });
  return items;
}

// Takes one charge of the row's ingredients from the fuel slots; false, taking nothing, when
// they do not hold it.
bool WithdrawCharge(ItemStorage& storage, const StorageTypeRow& type,
                    const TransportActivityRow& activity) {
  // All ingredients are checked before any is taken, since a shortage found halfway through the
  // second loop would leave earlier ingredients already spent.
  for (const auto& [typeId, count] : activity.ChargeIngredients) {
    int32_t held = 0;
    for (const Item* item : FuelOf(storage, type, typeId)) held += item->Count();
    if (held < count) return false;
  }
  for (const auto& [typeId, count] : activity.ChargeIngredients) {
    int32_t left = count;
    // With 5 units needed and stacks of 3 and 4, the stack of 3 is used up and leaves its slot,
    // then 2 come from the other, which keeps 2.
    for (Item* item : FuelOf(storage, type, typeId)) {
      if (left <= 0) break;
      const int32_t taken = std::min(left, item->Count());
      left -= taken;
      if (item->Count() == taken) {
        // Take works by slot index while the item only knows its id, so the slot holding it is
        // looked up first; the break ends the walk over Slots once Take has changed the storage.
        for (const ItemSlot& slot : storage.Slots) {
          if (slot.ItemId == item->Id) {
            storage.Take(slot.Index);
            break;
          }
        }
      } else {
        item->Stack->Count -= taken;
      }
    }
  }
  return true;
}

CommandAnswer ChargeTransport(TransportsSection& transports, const RawJson& raw, int64_t now) {
  const int32_t id = ReadRuleInput<TransportIdInput>(raw).TransportId;
  Transport* transport = transports.Find(id);
  if (!transport) {
    throw RuleFault(kTransportUnknownCode,
                    "Transport with id '" + std::to_string(id) + "' was not found.");
  }
  const RuleFault refused(kCannotBeCharged,
                          "Transport with id " + std::to_string(id) + " cannot be charged.");
  const TransportTypeRow* type = Rows().Transport.Type(transport->TypeId);
  ItemStorage* storage = transports.Inventory.Find(transport->StorageId);
  const StorageTypeRow* storageType = storage ? Rows().Inventory.Storage(storage->TypeId) : nullptr;
  // A type that charges by nothing, or by a step that never grows, cannot be charged.
  if (!type || !type->ActivityInfo || type->ActivityInfo->ChargeIngredients.empty() ||
      type->ActivityInfo->TimePerChargeTicks <= 0 || !storage || !storageType) {
    throw refused;
  }
  const TransportActivityRow& activity = *type->ActivityInfo;
  // One charge is tried on a copy first, so a storage without enough fuel is refused even when the
  // transport is already full, and the trial uses up none of the real fuel.
  ItemStorage probe = *storage;
  if (!WithdrawCharge(probe, *storageType, activity)) throw refused;

  const int64_t maxMs = activity.MaxTimeTicks / kTransportTicksPerMs;
  const int64_t stepMs = activity.TimePerChargeTicks / kTransportTicksPerMs;
  const int64_t until = transport->ActivityInfo ? transport->ActivityInfo->UntilTime : now;
  int64_t remaining = until - now;
  // The time test comes first, so a full transport burns nothing. The last charge may be partly
  // lost to the cap: with a maximum of 10000 ms, a step of 3000 and 8000 left, one charge gives
  // 10000, not 11000.
  while (remaining < maxMs && WithdrawCharge(*storage, *storageType, activity)) {
    remaining = std::min(remaining + stepMs, maxMs);
  }
  if (!transport->ActivityInfo) transport->ActivityInfo = TransportActivity{now, now};
  transport->ActivityInfo->UntilTime = now + remaining;
  return {R"({"a":)" + json::ToJsonStr(*transport->ActivityInfo) + "}"};
}

struct MountInput {
  int32_t TransportId = 0;
  std::optional<Place> PlayerPlace;
  JSON_RECORD(MountInput, JF(TransportId, "x"), JF(PlayerPlace, "p"));
};

struct DismountInput {
  std::optional<Place> PlayerPlace;
  JSON_RECORD(DismountInput, JF(PlayerPlace, "p"));
};

// Used when the player's object is busy or the transport stands in another scene.
constexpr int32_t kTransportInvalidState = 3;

// The player's object in its current scene, idle, with the scene.
std::pair<Scene*, SceneObject*> IdlePlayer(PlayerState& state, int64_t accountId) {
  Scene* scene = state.CurrentScene(accountId);
  if (!scene) throw RuleFault(kTransportUnknownCode, "Current scene was not found.");
  SceneObject* player = scene->PlayerOf(accountId);
  if (!player) {
    throw RuleFault(kTransportUnknownCode,
                    "Player with id '" + std::to_string(accountId) + "' was not found.");
  }
  if (!player->State.Current.IsNothing()) {
    throw RuleFault(kTransportInvalidState, "Invalid object state: must be nothing.");
  }
  // A planned next state must be absent too, because StartTimedState overwrites Next and would
  // drop it.
  if (player->State.Next) {
    throw RuleFault(kTransportInvalidState, "Invalid object state: must be without next.");
  }
  return {scene, player};
}

// The player's state for `seconds`, then nothing; answers it as the reply's "s".
std::string StartTimedState(SceneObject& player, ObjectState current, int64_t now, double seconds,
                            const std::optional<Place>& place) {
  // Without a place in the input the player's object stays where it is.
  if (place) player.At = *place;
  player.State.Current = current;
  NextObjectState next;
  next.State = ObjectState::MakeNothing();
  // The end falls on the 100 ms grid: from 1000, 1.25 seconds gives 2250, rounded up to 2300.
  next.FromTime = TimeAfter(now, seconds);
  player.State.Next = next;
  return R"({"s":)" + json::ToJsonStr(player.State) + "}";
}

CommandAnswer MountTransport(PlayerState& state, int64_t accountId, const RawJson& raw,
                             int64_t now) {
  const MountInput input = ReadRuleInput<MountInput>(raw);
  auto [scene, player] = IdlePlayer(state, accountId);
  // Must precede the dereference of InScene below.
  if (!state.Map.InScene) {
    throw RuleFault(kTransportUnknownCode, "Invalid map state: must be 'UserMapStateInScene'.");
  }
  Transport* transport = state.Transports.Find(input.TransportId);
  if (!transport) {
    throw RuleFault(kTransportUnknownCode,
                    "Transport with id '" + std::to_string(input.TransportId) + "' was not found.");
  }
  if (state.Transports.MountedTransportId) {
    throw RuleFault(kTransportUnknownCode, "Invalid transport state: must be dismounted.");
  }
  const InSceneState& in = *state.Map.InScene;
  if (!transport->AtSceneState || !(transport->AtSceneState->SceneOwner == in.SceneOwner) ||
      transport->AtSceneState->SceneId != in.SceneId) {
    throw RuleFault(kTransportInvalidState, "Invalid transport state: must be located at (" +
                                                std::to_string(in.SceneOwner.Id) + ", " +
                                                std::to_string(in.SceneId) + ").");
  }
  // The home sector never allows mounting, and a scene outside any group does. A grouped scene
  // allows it only as its group's entrance: if the group's EntranceId is 40, scene 40 passes and
  // scene 41 does not. A GroupId not found in PveGroups is refused.
  bool canMount = scene->Id != state.Scenes.Sector.Id;
  if (canMount && scene->GroupId) {
    canMount = false;
    for (const ScenesGroup& group : state.Scenes.PveGroups) {
      if (group.Id == *scene->GroupId) canMount = group.EntranceId == scene->Id;
    }
  }
  if (!canMount) {
    throw RuleFault(kTransportUnknownCode,
                    "Transport cannot be mounted on current scene: [ Transport: " +
                        std::to_string(transport->TypeId) +
                        ", Scene: " + std::to_string(scene->TypeId) + " ].");
  }
  ObjectState mount;
  mount.Mount = MountPart{transport->Id};
  // Sneaking ends only here, after the last check, so a refused mount leaves it as it was.
  state.Hero.IsSneaking = false;
  return {StartTimedState(*player, mount, now, Rows().Transport.MountSeconds, input.PlayerPlace)};
}

CommandAnswer DismountTransport(PlayerState& state, int64_t accountId, const RawJson& raw,
                                int64_t now) {
  const DismountInput input = ReadRuleInput<DismountInput>(raw);
  SceneObject* player = IdlePlayer(state, accountId).second;
  if (!state.Transports.MountedTransportId) {
    throw RuleFault(kTransportUnknownCode, "Invalid transport state: must be mounted.");
  }
  ObjectState dismount;
  dismount.Dismount = EmptyPart{};
  return {
      StartTimedState(*player, dismount, now, Rows().Transport.DismountSeconds, input.PlayerPlace)};
}

}  // namespace

// Points into the section's own list, or is null when no id matches; do not keep it across a call
// that adds or removes transports.
Transport* TransportsSection::Find(int32_t transportId) {
  for (Transport& transport : Transports) {
    if (transport.Id == transportId) return &transport;
  }
  return nullptr;
}

const TransportTypeRow* TransportSectionRows::Type(int32_t typeId) const {
  for (const TransportTypeRow& type : Types) {
    if (type.Id == typeId) return &type;
  }
  return nullptr;
}

// Starts with full energy and a default activity, each only if the type has that part. Id, storage
// and scene are left for the caller to fill, as AddTransport does.
Transport NewTransportOf(const TransportTypeRow& type) {
  Transport transport;
  transport.TypeId = type.Id;
  if (type.EnergyInfo) transport.EnergyInfo = TransportEnergy{type.EnergyInfo->MaxEnergy};
  if (type.ActivityInfo) transport.ActivityInfo = TransportActivity{};
  return transport;
}

// Keep these names in step with the branches of ApplyTransportCommand, which throws for a name it
// does not handle.
bool IsTransportCommand(std::string_view serverMethod) {
  return serverMethod == "Transport.Charge" || serverMethod == "Transport.Mount" ||
         serverMethod == "Transport.Dismount";
}

CommandAnswer ApplyTransportCommand(PlayerState& state, int64_t accountId,
                                    std::string_view serverMethod, const RawJson& input,
                                    int64_t now) {
  if (serverMethod == "Transport.Charge") return ChargeTransport(state.Transports, input, now);
  if (serverMethod == "Transport.Mount") return MountTransport(state, accountId, input, now);
  if (serverMethod == "Transport.Dismount") return DismountTransport(state, accountId, input, now);
  throw RuleFault(kTransportUnknownCode, "Unknown method " + std::string(serverMethod));
}

Transport& AddTransport(TransportsSection& transports, const TransportTypeRow& type,
                        const TransportAtScene& at) {
  Transport transport = NewTransportOf(type);
  // The new transport gets the counter's value before the increment: at 5 it becomes transport 5
  // and the next one will be 6.
  transport.Id = transports.NextTransportId++;
  transport.StorageId = transports.Inventory.NewStorage(type.StorageId).Id;
  transport.AtSceneState = at;
  // The list stores a copy, so every field has to be set before this; the reference returned is to
  // the stored one, not to the local.
  transports.Transports.push_back(transport);
  return transports.Transports.back();
}

}  // namespace local_server

JSON_RECORD_DEFINE(local_server::TransportsSection);
