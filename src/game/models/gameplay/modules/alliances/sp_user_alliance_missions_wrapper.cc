/*
 * Adds the points of game events to the player's running alliance missions and handles reward
 * claims and outros. Points go through Track, which builds a short-lived tracker; its entry points
 * each supply a kind test and an amount rule to one shared Add, which answers an undo. Claims and
 * outros look a mission up by id, and the Ensure methods throw when a rule refuses. The checks for
 * a single reward and for an outro are separate calls that the caller makes before the edit, while
 * claiming missed rewards runs its own.
 */
#include "game/models/gameplay/modules/alliances/sp_user_alliance_missions_wrapper.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/collections/extensions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/alliances/static_alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& MissionsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SpUserAllianceMissionsWrapper");
  return log;
}

// A static gap is told once per process, however often the tracking meets it.
void WarnOnce(const std::string& key, const std::string& message) {
  static std::mutex mutex;
  static std::set<std::string> told;
  {
    // The lock covers only the set, so logging happens after the mutex is released.
    std::lock_guard lock(mutex);
    if (!told.insert(key).second) return;
  }
  MissionsLog().Warn(message);
}

// Truncates toward zero: factor 1.5 and value 7 give 10.5, so 10. The clamp comes before the cast
// because converting a double outside the integer's range is undefined behaviour in C++; both
// int32 limits are exact as doubles.
int64_t ClampedProduct(double factor, int64_t value) {
  const double product = std::trunc(factor * static_cast<double>(value));
  if (!std::isfinite(product)) return 0;
  return SaturatingToInt32(static_cast<int64_t>(
      std::clamp(product, static_cast<double>(std::numeric_limits<int32_t>::min()),
                 static_cast<double>(std::numeric_limits<int32_t>::max()))));
}

// An absent list reads like an empty one, so the error text can be built without the player's
// alliance record.
std::string MissionsList(
    const std::optional<std::vector<std::shared_ptr<UserAllianceMission>>>& all) {
  std::vector<std::string> items;
  if (all) {
    for (const auto& mission : *all) {
      if (mission)
        items.push_back(base::Format("TypeId: {0} | Id: {1}", mission->TypeId, mission->Id));
    }
  }
  return core::AsFormattedString(items);
}

}  // namespace

// ---- Tracking ----

SpUserAllianceMissionsWrapper::PointsTrack::PointsTrack(
    SpUserAllianceMissionsWrapper& missions, std::shared_ptr<const StaticData> staticData)
    : _missions(missions), _static(std::move(staticData)) {}

UndoStatePtr<IGameplayModel> SpUserAllianceMissionsWrapper::PointsTrack::Add(const Select& select,
                                                                             const Amount& amount) {
  // A raw pointer into the static data. The closure below copies `_static` beside it, and that
  // copy keeps the pointer valid until the undo is dropped. The wrapper is held by plain pointer
  // and must outlive the undo.
  const StaticAllianceMissionsData* statics = _missions.StaticMissions(_static);
  // The running missions of the kind with what each gains, chosen anew by the undo.
  // The tracker lives for one call; the undo holds the wrapper and the static data it read.
  const auto selected = [missions = &_missions, data = _static, select, amount, statics]() {
    (void)data;
    std::vector<std::pair<std::shared_ptr<UserAllianceMission>, int64_t>> gains;
    // Read again at each run, so an undo works on the mission objects listed at that time, even
    // when the record was replaced after the points were added.
    UserAllianceMissionsData* part = missions->Missions();
    if (!part || !part->All) return gains;
    for (const auto& mission : *part->All) {
      if (!mission || mission->Finished) continue;
      const std::shared_ptr<const AllianceMissionType> type = mission->Type(statics);
      if (!type) {
        WarnOnce(
            "type " + std::to_string(mission->TypeId),
            base::Format("Couldn't find alliance mission type with [ {0} ] id. Mission [ {1} ] "
                         "gains no points.",
                         mission->TypeId, mission->Id));
        continue;
      }
      // The kind test comes first, so a points row is looked up only for missions that match the
      // event.
      if (!select(*type)) continue;
      try {
        gains.emplace_back(mission, amount(*type));
      } catch (const std::exception& e) {
        // The catch sits inside the loop: a failed lookup costs this mission its gain, and the
        // others still get theirs. The exception text is the key, so each distinct text is logged
        // once.
        WarnOnce(std::string("points ") + e.what(), e.what());
      }
    }
    return gains;
  };
  // The sum is formed in 64 bits and then saturated. A gain of 5 turns Points 10 and TotalPoints
  // 50 into 15 and 55; sign -1 takes the same 5 off both.
  const auto apply = [](const auto& gains, int64_t sign) {
    for (const auto& [mission, a] : gains)
      mission->Points = SaturatingToInt32(mission->Points + sign * a);
    for (const auto& [mission, a] : gains) {
      mission->TotalPoints = SaturatingToInt32(mission->TotalPoints + sign * a);
    }
  };
  const auto gains = selected();
  // Empty means no running mission matched. A match that gains 0 still gets a real undo state.
  if (gains.empty()) return UndoState::EmptyGameplay();
  apply(gains, 1);
  return UndoState::Gameplay([selected, apply]() { apply(selected(), -1); });
}

// The amount is worked out once, before the missions are chosen, and is the same for each match:
// XpMultiplier 0.5 and 25 xp give 12. Without static missions it is 0.
UndoStatePtr<IGameplayModel> SpUserAllianceMissionsWrapper::PointsTrack::Experience(int32_t xp) {
  const StaticAllianceMissionsData* statics = _missions.StaticMissions(_static);
  const int64_t amount = statics ? ClampedProduct(statics->XpMultiplier, xp) : 0;
  return Add([](const AllianceMissionType& type) { return type.IsExperience(); },
             [amount](const AllianceMissionType& /*type*/) { return amount; });
}

// The amount depends on the mission's type as well as the object's, so one kill can be worth
// different points to two missions.
UndoStatePtr<IGameplayModel> SpUserAllianceMissionsWrapper::PointsTrack::Kill(
    SceneObjectTypeId typeId) {
  const StaticAllianceMissionsData* statics = _missions.StaticMissions(_static);
  return Add([](const AllianceMissionType& type) { return type.IsPve(); },
             [statics, typeId](const AllianceMissionType& type) -> int64_t {
               return statics->Points.Of(type, typeId);
             });
}

UndoStatePtr<IGameplayModel> SpUserAllianceMissionsWrapper::PointsTrack::MineOrCollect(
    SceneObjectTypeId typeId) {
  const StaticAllianceMissionsData* statics = _missions.StaticMissions(_static);
  // Resources may be absent, so it is tested before its kind is asked.
  return Add(
      [](const AllianceMissionType& type) { return type.Resources && type.Resources->IsMining(); },
      [statics, typeId](const AllianceMissionType& type) -> int64_t {
        return statics->Points.Of(type, typeId);
      });
}

UndoStatePtr<IGameplayModel> SpUserAllianceMissionsWrapper::PointsTrack::Craft(int32_t itemTypeId,
                                                                               int32_t count) {
  const StaticAllianceMissionsData* statics = _missions.StaticMissions(_static);
  return Add(
      [](const AllianceMissionType& type) { return type.Resources && type.Resources->IsCraft(); },
      [statics, itemTypeId, count](const AllianceMissionType& type) -> int64_t {
        // Held in 64 bits so the product cannot wrap before it is saturated: 3 points a unit and 4
        // units give 12, while 2,000,000 points and 2,000 units give 4,000,000,000, beyond the
        // int32 range.
        const int64_t unit = statics->Points.Of(type, static_cast<InventoryItemTypeId>(itemTypeId));
        return SaturatingToInt32(unit * count);
      });
}

// ---- The player's missions ----

SpUserAllianceMissionsWrapper::SpUserAllianceMissionsWrapper(IGameplayModel& model,
                                                             std::shared_ptr<UserGameData> gameData)
    : UserGameplayWrapper(model, std::move(gameData)) {}

// The record keeps ownership. Fetch the pointer again for each operation rather than storing it,
// since a replaced record would leave it dangling.
UserAllianceMissionsData* SpUserAllianceMissionsWrapper::Missions() const {
  const auto& record = GameData();
  if (!record || !record->AllianceData) return nullptr;
  return record->AllianceData->Missions.get();
}

// The result points into `data`, so the caller must hold that shared pointer for as long as it
// uses the result.
const StaticAllianceMissionsData* SpUserAllianceMissionsWrapper::StaticMissions(
    const std::shared_ptr<const StaticData>& data) const {
  if (!data || !data->Alliance || !data->Alliance->Missions) return nullptr;
  return &*data->Alliance->Missions;
}

// The vector is a copy but the missions are shared, so later point changes show through it. Null
// entries are copied too, unlike in Find, which skips them.
std::vector<std::shared_ptr<const UserAllianceMission>> SpUserAllianceMissionsWrapper::All() const {
  std::vector<std::shared_ptr<const UserAllianceMission>> all;
  const UserAllianceMissionsData* part = Missions();
  if (part && part->All) all.assign(part->All->begin(), part->All->end());
  return all;
}

bool SpUserAllianceMissionsWrapper::HasMissedRewards() const {
  const UserAllianceMissionsData* part = Missions();
  return part && part->MissedRewards && !part->MissedRewards->empty();
}

// With duplicate ids the first in list order wins.
std::shared_ptr<UserAllianceMission> SpUserAllianceMissionsWrapper::Find(int32_t id) const {
  const UserAllianceMissionsData* part = Missions();
  if (!part || !part->All) return nullptr;
  for (const auto& mission : *part->All) {
    if (mission && mission->Id == id) return mission;
  }
  return nullptr;
}

std::shared_ptr<UserAllianceMission> SpUserAllianceMissionsWrapper::FindRequired(int32_t id) const {
  if (auto mission = Find(id)) return mission;
  const UserAllianceMissionsData* part = Missions();
  throw core::LogicException(
      0, base::Format("Couldn't find alliance mission type with [ {0} ] id. ", id) +
             "There are only " + MissionsList(part ? part->All : std::nullopt) + ".");
}

std::shared_ptr<const UserAllianceMission> SpUserAllianceMissionsWrapper::One(int32_t id) const {
  return Find(id);
}

std::shared_ptr<const UserAllianceMission> SpUserAllianceMissionsWrapper::Required(
    int32_t id) const {
  return FindRequired(id);
}

void SpUserAllianceMissionsWrapper::EnsureCanClaimReward(int32_t id) const {
  const std::shared_ptr<const UserAllianceMission> mission = Required(id);
  // Kept in a local so the static missions passed to the claim rule stay alive during the call;
  // null when there is no static data service.
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  std::string error;
  if (!mission->CanClaimReward(StaticMissions(data), error)) {
    throw core::LogicException(0, error);
  }
}

void SpUserAllianceMissionsWrapper::EnsureCanWatchOutro(int32_t id) const {
  const std::shared_ptr<const UserAllianceMission> mission = Required(id);
  // Tested before Finished, so a mission whose outro was shown reports that, whatever its finished
  // state.
  if (mission->OutroShown) {
    throw core::LogicException("Couldn't watch outro of [ {0} ] mission: outro was already shown.",
                               id);
  }
  if (!mission->Finished) {
    throw core::LogicException("Couldn't watch outro of [ {0} ] mission: it is not finished yet.",
                               id);
  }
}

void SpUserAllianceMissionsWrapper::EnsureCanClaimMissedRewards() const {
  if (!HasMissedRewards()) {
    throw core::LogicException(0, "Couldn't claim missed rewards: they're empty.");
  }
}

// Checks only that the mission exists. The undo writes false rather than the former value, so it
// restores the state only if the outro was unseen before, which EnsureCanWatchOutro establishes.
// It holds the mission itself and needs no second lookup.
UndoStatePtr<IGameplayModel> SpUserAllianceMissionsWrapper::WatchOutro(int32_t id) const {
  const std::shared_ptr<UserAllianceMission> mission = FindRequired(id);
  mission->OutroShown = true;
  return UndoState::Gameplay([mission]() { mission->OutroShown = false; });
}

// Throws for an unknown id but does not apply the claim rule; repeating it changes nothing.
void SpUserAllianceMissionsWrapper::ClaimReward(int32_t id) {
  FindRequired(id)->RewardClaimed = true;
}

void SpUserAllianceMissionsWrapper::ClaimMissedRewards() {
  EnsureCanClaimMissedRewards();
  // Non-null here, because the check above throws unless both the missions part and a non-empty
  // list exist.
  UserAllianceMissionsData& part = *Missions();
  SpBankStorageWrapper* bank = User().BankStorage();
  if (!bank) throw base::InvalidOperationException("The player's model has no bank storage.");
  // All or none: the bank keeps no undo of a claim, so the whole list is checked before the
  // first is given.
  bank->EnsureCanBeGiven(*part.MissedRewards);
  // A null entry is given as a default Prize, so the bank gets one call per list entry.
  for (const auto& prize : *part.MissedRewards) {
    (void)bank->Give(prize ? prize : std::make_shared<Prize>(), /*report=*/true);
  }
  // Empties the list in place, so HasMissedRewards turns false and a second claim throws.
  part.MissedRewards->clear();
}

UndoStatePtr<IGameplayModel> SpUserAllianceMissionsWrapper::Track(const TrackAction& action) {
  // The tracker lives on this stack frame, so the action must not keep the reference; the undo it
  // returns does not refer to the tracker.
  PointsTrack track(*this, Static ? Static->Data() : nullptr);
  return action(track);
}

}  // namespace game
