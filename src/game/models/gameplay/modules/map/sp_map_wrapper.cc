/*
 * Works out what a journey across the map takes and moves the hero between the in-scene,
 * out-of-scene and moving states. Times and prices both start from the straight-line distance
 * between two cells and a per-cell cost; the price then selects the distance rule a route is
 * checked against. Set goes through Reset, which clears all three exclusive states before one is
 * stored, so Enter, Arrive, Return and MoveOut replace a state and never add a second. An undo of
 * the map part finds it again through the root record instead of keeping a reference into it.
 */
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/pve_scene_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"
#include "game/models/gameplay/modules/scenes/static_scene_rates_data.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

// Real seconds as a duration, to the nearest millisecond, halves away from zero.
base::TimeSpan MapSecondsSpan(double seconds) {
  // Rounding comes before the range check and the cast: 0.0625 s is 62.5 ms and becomes 63. The
  // check is a negated `<=` because a comparison with NaN is false, so NaN also ends in the
  // exception; casting such a value to int64_t would be undefined.
  const double milliseconds = std::round(seconds * 1000.0);
  // The whole range of times is about 3.2e14 ms; anything beyond (or NaN) is no duration.
  if (!(std::fabs(milliseconds) <= 4e14)) {
    throw base::ArgumentOutOfRangeException("seconds", "The travel time is out of range.");
  }
  return base::TimeSpan::FromMilliseconds(static_cast<int64_t>(milliseconds));
}

double MapDistance(const Vec2IntRef& from, const Vec2IntRef& to) {
  // Converting to double before subtracting keeps the difference of two far-apart int32
  // coordinates from overflowing. From (0, 0) to (3, 4) the result is 5.
  const double dx = static_cast<double>(to.X) - from.X;
  const double dy = static_cast<double>(to.Y) - from.Y;
  return std::sqrt(dx * dx + dy * dy);
}

// Turns a missing module into an exception that names it, for callers that cannot go on without
// it. Where absence has a sensible meaning, such as no transports adding no energy, the methods
// below test the pointer themselves.
template <class T>
T& MapModule(T* module, const char* name) {
  if (!module) {
    throw base::InvalidOperationException(
        base::Format("The player's model has no {0} module.", name));
  }
  return *module;
}

const char kMustBeMoving[] = "Invalid current state: must be moving.";

// The three exclusive states, as a reset saves them.
struct MapStates {
  // Shared pointers, so an undo puts back the very records that were set before, not copies of
  // them.
  std::shared_ptr<UserMapStateInScene> in;
  std::shared_ptr<UserMapStateOutScene> out;
  std::shared_ptr<UserMapStateMoving> moving;
};

}  // namespace

// Hands out a mutable reference even from the read-only face; the edits below write through it. It
// refers into the current map part, so code that runs later, such as an undo, has to look the part
// up again.
UserMapData& SpMapWrapperReadonly::Data() const {
  if (!GameData() || !GameData()->MapData) {
    throw base::InvalidOperationException("The player's data has no map part.");
  }
  return *GameData()->MapData;
}

// Returns a copy, so a method that reads several switches from one call works with a consistent
// set. Without the service or the record, the defaults of MapSettings apply.
MapSettings SpMapWrapperReadonly::Switches() const {
  const auto settings = Settings ? Settings->Get<MapSettings>() : nullptr;
  return settings ? *settings : MapSettings();
}

const StaticMapData& SpMapWrapperReadonly::StaticMap() const {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  if (!data || !data->Map) {
    throw base::InvalidOperationException("The static data has no map section.");
  }
  // The static data set lives as long as the service holds it; callers read it at once.
  return *data->Map;
}

// False while the hero is out of a scene or travelling, because the in-scene state is null then.
bool SpMapWrapperReadonly::IsCurrentlyOn(const ISceneWrapperReadonly& scene) const {
  const auto& in = InSceneState();
  return in && in->SceneId == scene.Id();
}

// The static empty list lets the method return a reference even when the player's data has no
// list. Entries may be null, so readers have to test each one.
const std::vector<std::shared_ptr<UserMapTrace>>& SpMapWrapperReadonly::Traces() const {
  static const std::vector<std::shared_ptr<UserMapTrace>> kNoTraces;
  const auto& traces = Data().Traces;
  return traces ? *traces : kNoTraces;
}

// Null covers three cases alike: no entry for the id, a null entry, and an entry without a cell.
std::shared_ptr<Vec2IntRef> SpMapWrapperReadonly::PositionOf(int32_t sceneId) const {
  std::shared_ptr<UserScenePosition> position;
  return Data().ScenePositions.TryGetValue(sceneId, position) && position ? position->Position
                                                                          : nullptr;
}

const Vec2IntRef* SpMapWrapperReadonly::FindPositionOf(int32_t sceneId) const {
  const auto& positions = Data().ScenePositions;
  const auto found = positions.find(sceneId);
  return found != positions.end() && found->second ? found->second->Position.get() : nullptr;
}

std::shared_ptr<Vec2IntRef> SpMapWrapperReadonly::PositionOf(
    const ISceneWrapperReadonly& scene) const {
  return PositionOf(scene.Id());
}

std::shared_ptr<Vec2IntRef> SpMapWrapperReadonly::RequiredPositionOf(int32_t sceneId) const {
  auto position = PositionOf(sceneId);
  if (!position) {
    throw core::LogicException("Position of a scene with id '{0}' was not found.", sceneId);
  }
  return position;
}

std::shared_ptr<Vec2IntRef> SpMapWrapperReadonly::RequiredPositionOf(
    const ISceneWrapperReadonly& scene) const {
  return RequiredPositionOf(scene.Id());
}

// The table is keyed by scene id, so a lookup by cell walks the entries and compares coordinates,
// skipping those without a cell. The cost grows with the number of scenes.
std::optional<int32_t> SpMapWrapperReadonly::SceneId(const Vec2IntRef& at) const {
  for (const auto& [id, position] : Data().ScenePositions) {
    if (!position) continue;
    const Vec2IntRef* cell = position->Position.get();
    if (cell && cell->X == at.X && cell->Y == at.Y) return id;
  }
  return std::nullopt;
}

int32_t SpMapWrapperReadonly::EventGivenTimes(int32_t sceneTypeId) const {
  const auto& given = Data().EventsGivenTimes;
  int32_t times = 0;
  return given && given->TryGetValue(sceneTypeId, times) ? times : 0;
}

int32_t SpMapWrapperReadonly::EventGivenTimes(const SceneType& type) const {
  return EventGivenTimes(static_cast<int32_t>(type.Id));
}

// The two kinds of absence stay apart: an empty optional means that no creation times are kept,
// while MinValue compares as earlier than other times for a type without one.
std::optional<base::DateTime> SpMapWrapperReadonly::EventTimeOf(int32_t sceneTypeId) const {
  const auto& created = Data().EventsCreationTimes;
  if (!created) return std::nullopt;
  base::DateTime time;
  return created->TryGetValue(sceneTypeId, time) ? time : base::DateTime::MinValue();
}

std::optional<base::DateTime> SpMapWrapperReadonly::EventTimeOf(const SceneType& type) const {
  return EventTimeOf(static_cast<int32_t>(type.Id));
}

int32_t SpMapWrapperReadonly::GetRate(const Vec2IntRef& position, SceneRateType rate) const {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  if (!data) throw base::InvalidOperationException("The static data is not loaded.");
  // Each branch checks just the static section it reads, so a cell with a user's scene does not
  // need the PvE section, and the other way round.
  if (const auto id = SceneId(position)) {
    if (!data->UserScene) throw base::InvalidOperationException("The static data has no scenes.");
    // The id comes from the position table, but the rate needs the scene itself, so the scenes
    // module must hold that id under the user's own entity.
    const SpSceneWrapper& scene = MapModule(User().Scenes(), "scenes").Required(UserEntity(), *id);
    return data->UserScene->SceneRates.GetRate(rate, scene, *data);
  }
  if (!data->PveScene) throw base::InvalidOperationException("The static data has no PvE map.");
  const auto type = data->PveScene->GetStaticScene(*Static, position);
  if (!type || !type->PveInfo) {
    throw base::InvalidOperationException(
        base::Format("Scene type at {0} was not found.", position.ToString()));
  }
  return type->PveInfo->GetRate(rate);
}

base::TimeSpan SpMapWrapperReadonly::MoveTime(const Vec2IntRef& from, const Vec2IntRef& to,
                                              double secondsPerCell) const {
  // Five cells at 1.5 seconds per cell give 7.5 s, or 7500 ms. A product too large for a duration
  // throws in MapSecondsSpan.
  return MapSecondsSpan(MapDistance(from, to) * secondsPerCell);
}

base::TimeSpan SpMapWrapperReadonly::WalkTime(const Vec2IntRef& from, const Vec2IntRef& to,
                                              const Transport* transport) const {
  // A null transport means going on foot at the map's own cost. A transport whose type is not in
  // the static data throws and does not fall back to that cost, which would give a wrong time
  // unnoticed.
  if (transport) {
    const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
    const auto type = data ? transport->Type(*data) : nullptr;
    if (!type) {
      throw core::LogicException("Transport type '{0}' was not found.",
                                 static_cast<int32_t>(transport->TypeId));
    }
    return MoveTime(from, to, type->WalkMapSecondsCostPerCell);
  }
  return MoveTime(from, to, StaticMap().WalkMapSecondsCostPerCell);
}

base::TimeSpan SpMapWrapperReadonly::RunTime(const Vec2IntRef& from, const Vec2IntRef& to) const {
  return MoveTime(from, to, StaticMap().RunMapSecondsCostPerCell);
}

base::TimeSpan SpMapWrapperReadonly::RunTime() const {
  const auto& moving = MovingState();
  Ensure(moving != nullptr, kMustBeMoving);
  // Measured against the current time on each call, so the value shrinks as the journey goes on
  // and turns negative once ArriveTime has passed.
  return moving->ArriveTime - Time->UtcNow();
}

double SpMapWrapperReadonly::HeroMaxEnergy() const {
  const SpUserHeroWrapper& hero = MapModule(User().Hero(), "hero");
  // The maximum depends on the hero's level, so a level without a row has no usable value and
  // throws; a default of zero would make routes look out of reach.
  const auto info = hero.LevelInfo();
  if (!info) {
    throw base::InvalidOperationException(
        base::Format("The hero's level {0} has no row in the static data.", hero.Level()));
  }
  return info->MaxEnergy;
}

double SpMapWrapperReadonly::FullEnergyPool() const {
  const ISpTransportsWrapperReadonly* transports = User().Transports();
  // A missing transports module counts as zero, leaving the hero's own maximum. This is capacity;
  // EnergyPool is the energy held now.
  return HeroMaxEnergy() + (transports ? transports->TotalMaxEnergy() : 0);
}

double SpMapWrapperReadonly::EnergyPool() const {
  const ISpTransportsWrapperReadonly* transports = User().Transports();
  return Energy() + (transports ? transports->TotalEnergy() : 0);
}

double SpMapWrapperReadonly::FastMovingEnergyPrice(const Vec2IntRef& from,
                                                   const Vec2IntRef& to) const {
  // The order of steps shapes the price: the cap for the sector comes first, the effect then acts
  // on the capped value, and rounding up comes last. With no cap or effect, 5 cells at 2.5 energy
  // each cost 12.5, charged as 13.
  double price = MapDistance(from, to) * StaticMap().RunMapEnergyCostPerCell;
  // A journey home never costs more than a full pool.
  if (const auto id = SceneId(to)) {
    const SpScenesWrapper* scenes = User().Scenes();
    const SpSceneWrapper* sector = scenes ? scenes->Sector() : nullptr;
    // The destination counts as home when its cell maps to the sector's id. Without a scenes
    // module or a sector, no cap applies.
    if (sector && sector->Id() == *id) price = std::min(price, FullEnergyPool());
  }
  if (const SpEffectsWrapper* effects = User().Effects()) {
    effects->One(&Effect::EnergyConsumption).Affect(price);
  }
  return std::ceil(price);
}

double SpMapWrapperReadonly::FastMovingEnergyPrice() const {
  const auto& moving = MovingState();
  Ensure(moving != nullptr, kMustBeMoving);
  const double total = (moving->ArriveTime - moving->DepartureTime).TotalSeconds();
  // A journey of no length has nothing left to speed up.
  if (!(total > 0)) return 0;
  const double elapsed = (Time->UtcNow() - moving->DepartureTime).TotalSeconds();
  // Both ends must still have a cell in the user's position table; otherwise RequiredPositionOf
  // throws and there is no price.
  const auto from = RequiredPositionOf(moving->FromSceneId);
  const auto to = RequiredPositionOf(moving->ToSceneId);
  // The route is priced afresh, with the effects active now, and then scaled by the share of time
  // left. A route price of 12 on a 40 s journey after 10 s gives 12 * (1 - 0.25) = 9. The product
  // is not rounded again.
  return FastMovingEnergyPrice(*from, *to) * (1 - elapsed / total);
}

const MapDistanceRequirement* SpMapWrapperReadonly::DistanceRequirement(
    const Vec2IntRef& from, const Vec2IntRef& to) const {
  const double price = FastMovingEnergyPrice(from, to);
  // The first match wins, so the list has to run from low to high ToEnergyCost for the tightest
  // rule to be found. With rules at 10, 50 and 100, a price of 30 selects 50, and a price of 120
  // selects none.
  for (const auto& requirement : StaticMap().DistanceRequirements) {
    if (requirement.ToEnergyCost >= price) return &requirement;
  }
  return nullptr;
}

std::optional<core::LogicException> SpMapWrapperReadonly::ValidateDistanceRequirements(
    const MapDistanceRequirement* requirement, const Transport* transport) const {
  constexpr const char* kTooLong = "Distance is too long.";
  // No rule means that the route costs more than the last rule covers, so there is no rule to take
  // an error code from and the general one is used.
  if (!requirement) {
    return core::LogicException(static_cast<int32_t>(ErrorCodes::Scene_DistanceToLong), kTooLong);
  }
  // Reach is built from maxima, not from the energy held now, and counts just the transport that
  // goes along, whereas FullEnergyPool counts every active one.
  double reach = HeroMaxEnergy();
  if (transport) {
    if (const SpTransportsWrapper* transports = User().Transports()) {
      reach += transports->MaxEnergyOf(*transport);
    }
  }
  // The rule's upper bound is compared, not the route's own price. A route priced at 30 under a
  // rule of 50 needs a reach of 50: a hero with 30 and a transport with 20 pass, the hero alone
  // does not.
  if (requirement->ToEnergyCost > reach) {
    return core::LogicException(requirement->ErrorCode, kTooLong);
  }
  const SpScenesWrapper* scenes = User().Scenes();
  const SpSceneWrapper* sector = scenes ? scenes->Sector() : nullptr;
  // Every listed object must stand in the sector, at its own level or a higher one. Without a
  // sector the first entry already refuses, while a rule with an empty list passes.
  for (const int32_t typeId : requirement->SceneObjects) {
    const auto type = static_cast<SceneObjectTypeId>(typeId);
    if (sector && (sector->Contains(type) || sector->ContainsHigherLevelOf(type))) continue;
    return core::LogicException(requirement->ErrorCode, kTooLong);
  }
  return std::nullopt;
}

std::optional<core::LogicException> SpMapWrapperReadonly::ValidateDistanceRequirements(
    const Vec2IntRef& from, const Vec2IntRef& to, const Transport* transport) const {
  return ValidateDistanceRequirements(DistanceRequirement(from, to), transport);
}

bool SpMapWrapperReadonly::CanMoveOut() const {
  const MapSettings settings = Switches();
  const SpScenesWrapper* scenes = User().Scenes();
  const SpSceneWrapper* sector = scenes ? scenes->Sector() : nullptr;
  const bool inSector = sector && IsCurrentlyOn(*sector);
  // The switches are tested in this order, so when both are on this rule set wins and the building
  // is not asked for. In both of these rule sets the limits apply just to leaving the sector.
  if (settings.YetAnotherNewRequirementsToLeaveSectorEnabled) {
    if (!inSector) return true;
    return MapModule(User().Hero(), "hero").Level() >= settings.MoveOutSceneMinRequiredLevel;
  }
  if (settings.NewRequirementsToLeaveSectorEnabled) {
    if (!inSector) return true;
    const SceneObjectTypeId building = StaticMap().RequiredBuildingToLeaveSector;
    // The sector pointer is not null here, because inSector is true only with one. A building that
    // is not placed still counts when its item lies in the furniture storage.
    if (sector->Contains(building) || sector->ContainsHigherLevelOf(building)) return true;
    return FurnitureHolds(building);
  }
  const auto& data = GameData();
  if (data && data->StatsData) {
    // With both switches off, one recorded death of any reason is enough to leave, whatever the
    // hero's level.
    for (const auto& [reason, count] : data->StatsData->Deaths) {
      if (count > 0) return true;
    }
  }
  if (MapModule(User().Hero(), "hero").Level() >= settings.MoveOutSceneMinRequiredLevel) {
    return true;
  }
  // The last way out is a sign-in time that differs from the registration time, which is so once
  // the player has signed in again later. Without the common data the answer is no.
  return data && data->CommonData &&
         data->CommonData->RegistrationTime != data->CommonData->LastSignInTime;
}

bool SpMapWrapperReadonly::FurnitureHolds(SceneObjectTypeId building) const {
  const auto type = Static ? AsType(building, *Static) : nullptr;
  // The building is matched through the inventory item that represents it. A building without such
  // an item cannot lie in storage, so the answer is no, as it is when the sector or its furniture
  // storage is absent.
  if (!type || !type->InventoryRepresentationId) return false;
  SpScenesWrapper* scenes = User().Scenes();
  SpSceneWrapper* sector = scenes ? scenes->Sector() : nullptr;
  InventoryWrapper* inventory = sector ? sector->Inventory() : nullptr;
  const auto furniture = inventory ? inventory->Furniture() : nullptr;
  if (!furniture) return false;
  const auto item = static_cast<InventoryItemTypeId>(*type->InventoryRepresentationId);
  const IItemsWrapperReadonly& items = furniture->Items();
  return !items.Of(item).empty() || items.ExistsHigherLevelOf(item);
}

void SpMapWrapperReadonly::Ensure(bool fact, const char* because) {
  if (fact) return;
  throw core::LogicException(
      static_cast<int32_t>(ErrorCodes::Scene_CannotSwitchStateInvalidCurrentState), because);
}

void SpMapWrapperReadonly::EnsureCanMoveOut() const {
  if (!CanMoveOut()) throw core::LogicException("Cannot move out scene.");
}

void SpMapWrapperReadonly::EnsureHasEnoughEnergy(double price, bool restore) const {
  // With `restore` the price is held against the full capacity, as if the pool were refilled
  // first; otherwise against what it holds now. An amount equal to the price is enough.
  const double available = restore ? FullEnergyPool() : EnergyPool();
  if (available < price) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Scene_CannotMoveFastLowEnergy),
                               "Low energy level.");
  }
}

// The old states are saved before the fields are cleared. The undo also queues OnChanged, so
// listeners learn of the rollback; it captures this wrapper for that and must not outlive it.
UndoStatePtr<IGameplayModel> SpMapWrapper::Reset() {
  UserMapData& data = Data();
  // The undo reaches the map part through the root record, which a merge never replaces.
  auto undo = UndoState::Gameplay<MapStates>(
      {data.InSceneState, data.OutSceneState, data.MovingState},
      [root = GameData(), this](IGameplayModel&, const MapStates& old) {
        if (!root->MapData) return;
        root->MapData->InSceneState = old.in;
        root->MapData->OutSceneState = old.out;
        root->MapData->MovingState = old.moving;
        OnChanged.Enqueue();
      });
  data.InSceneState = nullptr;
  data.OutSceneState = nullptr;
  data.MovingState = nullptr;
  OnChanged.Enqueue();
  return undo;
}

UndoStatePtr<IGameplayModel> SpMapWrapper::Set(std::shared_ptr<UserMapStateInScene> state) {
  // Reset has to come first: it clears the field written next, and its undo must save the states
  // from before this change.
  auto undo = Reset();
  Data().InSceneState = std::move(state);
  return undo;
}

UndoStatePtr<IGameplayModel> SpMapWrapper::Set(std::shared_ptr<UserMapStateOutScene> state) {
  auto undo = Reset();
  Data().OutSceneState = std::move(state);
  return undo;
}

UndoStatePtr<IGameplayModel> SpMapWrapper::Set(std::shared_ptr<UserMapStateMoving> state) {
  auto undo = Reset();
  Data().MovingState = std::move(state);
  return undo;
}

UndoStatePtr<IGameplayModel> SpMapWrapper::Set(std::shared_ptr<UserMapStatePending> state) {
  // Reset leaves the pending state alone, so its old value needs an undo of its own, joined with
  // that of the reset. Setting a pending state therefore also takes the hero out of the other
  // three states.
  auto pending = UndoState::Gameplay<std::shared_ptr<UserMapStatePending>>(
      Data().PendingState,
      [root = GameData()](IGameplayModel&, const std::shared_ptr<UserMapStatePending>& old) {
        if (root->MapData) root->MapData->PendingState = old;
      });
  auto undo = Reset();
  Data().PendingState = std::move(state);
  return UndoState::With(pending, undo);
}

UndoStatePtr<IGameplayModel> SpMapWrapper::Enter() {
  return Enter(MapModule(User().Normalization(), "normalization").Time());
}

UndoStatePtr<IGameplayModel> SpMapWrapper::Enter(base::DateTime now) {
  EnsureIsOutScene();
  const UserMapStateOutScene& out = *OutSceneState();
  // The new record is built from the old one before Set runs, since Reset drops the out-of-scene
  // state that `out` refers to.
  return Set(std::make_shared<UserMapStateInScene>(out.SceneOwner, out.SceneId, now));
}

UndoStatePtr<IGameplayModel> SpMapWrapper::MoveOutOf(const ISceneWrapperReadonly& scene) {
  return MoveOutOf(scene, UserEntity());
}

UndoStatePtr<IGameplayModel> SpMapWrapper::MoveOutOf(const ISceneWrapperReadonly& scene,
                                                     EntityId owner) {
  return Set(std::make_shared<UserMapStateOutScene>(owner, scene.Id()));
}

UndoStatePtr<IGameplayModel> SpMapWrapper::Arrive() {
  EnsureIsMoving();
  // Holds its own share of the journey record, which keeps it alive when Set clears the moving
  // state. Return does the same.
  const auto moving = MovingState();
  auto out = std::make_shared<UserMapStateOutScene>(moving->ToSceneOwner, moving->ToSceneId);
  out->PlayerPlace = moving->Place;
  return Set(std::move(out));
}

UndoStatePtr<IGameplayModel> SpMapWrapper::Return() {
  EnsureIsMoving();
  const auto moving = MovingState();
  return Set(std::make_shared<UserMapStateOutScene>(moving->FromSceneOwner, moving->FromSceneId));
}

void SpMapWrapper::MoveOut(SpSceneWrapper& scene) {
  SpUserWrapper& user = User();
  SpScenesWrapper& scenes = MapModule(user.Scenes(), "scenes");
  SpTransportsWrapper* transports = user.Transports();
  // The exit is settled while the hero still stands in the scene.
  const SpSceneWrapper& current = scenes.CurrentRequired();
  // Null is ruled out before the first edit, so a failure here leaves the scene, the hero and the
  // map state unchanged.
  const SpSceneWrapper* exit = scenes.IsWizardCurrent() || scenes.IsPvpCurrent()
                                   ? scenes.Sector()
                                   : scenes.CurrentEntrance();
  if (!exit) throw base::InvalidOperationException("The player's data has no sector.");
  // The id is copied now because the transports need it after the state has changed.
  const int32_t exitId = exit->Id();

  if (const SpUserHeroWrapper* hero = user.Hero()) {
    hero->ClearWatching();
    hero->SetIsSneaking(false);
  }
  if (transports) transports->Dismount();

  // Only the scene passed in is cleaned up; the transports further down are moved out of the scene
  // that was looked up as current.
  if (const auto player = scene.Player()) (void)scene.RemoveObject(player);
  scene.ClearEmptyCorpses();
  scene.ResetMobs();
  if (scene.Type() && scene.Type()->Effects) scene.Type()->Effects->Remove(Model());

  (void)MoveOutOf(*exit, UserEntity());
  // Runs after the state change, so `current` had to be taken earlier: by now the hero is no
  // longer in a scene.
  if (transports) (void)transports->MoveOut(current, UserEntity(), exitId);

  scenes.ClearTargets();
  if (SpSceneWrapper* sector = scenes.Sector()) sector->SetBuildMode(std::nullopt);
  scenes.OnTargetsChanged.Enqueue();
  if (WizardWrapper* wizard = user.Wizard()) wizard->ResetSceneExposures();
  // MoveOutOf has already queued this event through Reset; it is queued again once the rest of the
  // exit is done.
  OnChanged.Enqueue();
}

UndoStatePtr<IGameplayModel> SpMapWrapper::ReduceEnergy(double value) {
  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  double left = value;
  if (SpTransportsWrapper* transports = User().Transports()) {
    // Each transport gives what it has until the value is covered. For 10 with transports holding
    // 5 and 3, they drop to 0 and the hero pays the remaining 2.
    for (const auto& transport : transports->Active()) {
      // IsZero also ends the loop on a tiny rounding remainder, which an exact comparison with 0
      // would miss.
      if (IsZero(left)) break;
      if (!transport->EnergyInfo) continue;
      const double given = std::min(transport->EnergyInfo->Energy, left);
      transport->EnergyInfo->Energy -= given;
      left -= given;
      // The undo adds back the amount taken and does not store the old value, so other changes
      // made to the energy in between survive it.
      UndoState::SaveTo(UndoState::Gameplay([transport, given] {
                          if (transport->EnergyInfo) transport->EnergyInfo->Energy += given;
                        }),
                        undo);
    }
  }
  // The hero pays all that is left, with no lower bound here, so the pool has to be checked
  // beforehand, as EnsureHasEnoughEnergy does.
  UndoState::SaveTo(
      Undo::Change([root = GameData()]() -> double& { return root->MapData->Energy; }, -left),
      undo);
  return undo;
}

UndoStatePtr<IGameplayModel> SpMapWrapper::RestoreEnergy(double value) {
  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  double left = value;
  // Takes what the value can hold up to `max`; a value above it comes down, the excess adding to
  // what is left.
  const auto fill = [&left](double& energy, double max) {
    // With 5 to give and a value of 8 out of 10, 2 is taken and 3 is left. With 3 to give and a
    // value of 12 out of 10, min(3, -2) is -2, so the value falls to 10 and 5 is left.
    const double taken = std::min(left, max - energy);
    left -= taken;
    energy += taken;
  };
  UserMapData& data = Data();
  // Stores the energy unchanged, just to obtain an undo that holds the old value; `fill` writes
  // the field directly and records nothing.
  UndoState::SaveTo(
      Undo::Update<double>([root = GameData()]() -> double& { return root->MapData->Energy; },
                           data.Energy),
      undo);
  fill(data.Energy, HeroMaxEnergy());
  if (SpTransportsWrapper* transports = User().Transports()) {
    for (const auto& transport : transports->Active()) {
      if (!transport->EnergyInfo) continue;
      const double old = transport->EnergyInfo->Energy;
      fill(transport->EnergyInfo->Energy, transports->MaxEnergyOf(*transport));
      UndoState::SaveTo(UndoState::Gameplay([transport, old] {
                          if (transport->EnergyInfo) transport->EnergyInfo->Energy = old;
                        }),
                        undo);
    }
  }
  // Whatever is still left once the hero and the transports are full is dropped.
  return undo;
}

UndoStatePtr<IGameplayModel> SpMapWrapper::RestoreFullEnergy() {
  UndoStatePtr<IGameplayModel> undo = Undo::Update<double>(
      [root = GameData()]() -> double& { return root->MapData->Energy; }, HeroMaxEnergy());
  if (SpTransportsWrapper* transports = User().Transports()) {
    for (const auto& transport : transports->Active()) {
      if (!transport->EnergyInfo) continue;
      // Each transport's old value is saved before the overwrite, so the undo restores the exact
      // amount, even one above the maximum.
      const double old = transport->EnergyInfo->Energy;
      transport->EnergyInfo->Energy = transports->MaxEnergyOf(*transport);
      UndoState::SaveTo(UndoState::Gameplay([transport, old] {
                          if (transport->EnergyInfo) transport->EnergyInfo->Energy = old;
                        }),
                        undo);
    }
  }
  return undo;
}

UndoStatePtr<IGameplayModel> SpMapWrapper::BuyFullEnergy() {
  const Resources price = StaticMap().EnergyRestoreCost;
  // Payment comes first, so if it throws no energy has been given yet. The combined undo covers
  // both the price and the refill.
  auto undo = MapModule(User().Account(), "account").Subtract(price);
  return UndoState::With(undo, RestoreFullEnergy());
}

void SpMapWrapper::AddTrace(const UserMapStateMoving& state) {
  UserMapData& data = Data();
  const MapSettings settings = Switches();
  auto trace = std::make_shared<UserMapTrace>();
  // A trace fills just one pair of fields, cells or scenes, and RemoveTrace compares the pair that
  // the same switch selects.
  if (settings.NewTracesPositionsEnabled) {
    const auto from = PositionOf(state.FromSceneId);
    const auto to = PositionOf(state.ToSceneId);
    // Cells are cloned so that the trace owns its coordinates and does not share the scene's
    // position record. A scene without a cell leaves that end null.
    trace->From = from ? from->Clone() : nullptr;
    trace->To = to ? to->Clone() : nullptr;
  } else {
    trace->FromSceneOwner = state.FromSceneOwner;
    trace->FromSceneId = state.FromSceneId;
    trace->ToSceneOwner = state.ToSceneOwner;
    trace->ToSceneId = state.ToSceneId;
  }
  if (!data.Traces) data.Traces.emplace();
  auto& traces = *data.Traces;
  traces.push_back(std::move(trace));
  // A negative limit keeps nothing.
  const size_t limit = static_cast<size_t>(std::max(settings.MaxTracesCount, 0));
  // New traces go to the end, so the surplus is cut from the front: with a limit of 3 and 4
  // traces, the first one goes. A limit of 0 also removes the trace just added.
  if (traces.size() > limit) {
    traces.erase(traces.begin(),
                 traces.begin() + static_cast<std::ptrdiff_t>(traces.size() - limit));
  }
}

UndoStatePtr<IGameplayModel> SpMapWrapper::RemoveTrace(const UserMapStateMoving& state) {
  UserMapData& data = Data();
  if (!data.Traces) return UndoState::EmptyGameplay();
  auto& traces = *data.Traces;
  const bool byCells = Switches().NewTracesPositionsEnabled;
  const auto from = byCells ? PositionOf(state.FromSceneId) : nullptr;
  const auto to = byCells ? PositionOf(state.ToSceneId) : nullptr;
  // Counts down from the end so that the newest of several equal journeys is found first; testing
  // before the decrement keeps the unsigned index from wrapping below 0.
  for (size_t i = traces.size(); i-- > 0;) {
    const auto& trace = traces[i];
    if (!trace) continue;
    // By cells, both ends must still have a position; if either is gone nothing matches and the
    // trace stays.
    const bool matches = byCells ? from && to && trace->IsFrom(*from) && trace->IsTo(*to)
                                 : trace->IsFrom(state.FromSceneOwner, state.FromSceneId) &&
                                       trace->IsTo(state.ToSceneOwner, state.ToSceneId);
    if (!matches) continue;
    return Undo::Remove<std::shared_ptr<UserMapTrace>>(
        static_cast<int32_t>(i),
        [root = GameData()]() -> std::vector<std::shared_ptr<UserMapTrace>>& {
          // The list is reached anew through the root on each use, and created if it has gone, so
          // an undo that runs later still has a list to insert into.
          if (!root->MapData->Traces) root->MapData->Traces.emplace();
          return *root->MapData->Traces;
        });
  }
  return UndoState::EmptyGameplay();
}

void SpMapWrapper::SceneRemoving(EntityId owner, int32_t sceneId) {
  // A player's data without a map part keeps nothing to forget.
  const auto& root = GameData();
  if (!root || !root->MapData) return;
  UserMapData& data = *root->MapData;
  // The position table holds the user's own scenes by id alone, so another owner's scene with the
  // same id must not erase an entry.
  if (owner == UserEntity()) data.ScenePositions.Remove(sceneId);
  // Traces by cells carry no scene id and stay valid without the scene, so they are kept.
  if (Switches().NewTracesPositionsEnabled || !data.Traces) return;
  auto& traces = *data.Traces;
  traces.erase(std::remove_if(traces.begin(), traces.end(),
                              [&](const std::shared_ptr<UserMapTrace>& trace) {
                                // Null entries are not matched and stay in the list.
                                return trace && trace->IsFromOrTo(owner, sceneId);
                              }),
               traces.end());
}

}  // namespace game
