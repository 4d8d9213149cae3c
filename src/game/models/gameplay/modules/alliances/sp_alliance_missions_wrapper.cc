/*
 * Reads the missions part of an AllianceGameData shared with the alliance, and plans two local
 * pushes from it. The accessors go through Missions() on each call, so they see merged data
 * without a copy kept here. OnCreated takes the time once and passes it to both planners, each of
 * which catches and logs its own failures.
 */
#include "game/models/gameplay/modules/alliances/sp_alliance_missions_wrapper.h"

#include <exception>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/collections/extensions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_mission_expire_soon_notification.h"
#include "game/models/gameplay/modules/alliances/new_mission_available_notification.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/alliances/static_alliance_missions_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "logging/log_manager.h"

namespace game {

logging::ILog& SpAllianceMissionsWrapper::Log() {
  static logging::ILog& log = logging::LogManager::GetLogger("SpAllianceMissionsWrapper");
  return log;
}

SpAllianceMissionsWrapper::SpAllianceMissionsWrapper(IGameplayModel& model,
                                                     std::shared_ptr<AllianceGameData> data)
    : GameplayWrapper(model), _data(std::move(data)) {}

// Returns a borrowed pointer into `_data`: use it at once rather than keep it across a merge.
AllianceMissionsData* SpAllianceMissionsWrapper::Missions() const {
  return _data ? _data->Missions.get() : nullptr;
}

std::vector<std::shared_ptr<const AllianceMission>> SpAllianceMissionsWrapper::All() const {
  std::vector<std::shared_ptr<const AllianceMission>> all;
  const AllianceMissionsData* missions = Missions();
  // Copies the pointers, not the missions; null entries are kept, so callers test each one.
  if (missions && missions->All) all.assign(missions->All->begin(), missions->All->end());
  return all;
}

std::optional<base::DateTime> SpAllianceMissionsWrapper::NextWillBeAvailableAt() const {
  const AllianceMissionsData* missions = Missions();
  return missions ? missions->NextWillBeAvailableAt : std::nullopt;
}

std::shared_ptr<const AllianceMission> SpAllianceMissionsWrapper::One(int32_t id) const {
  const AllianceMissionsData* missions = Missions();
  if (!missions || !missions->All) return nullptr;
  for (const auto& mission : *missions->All) {
    // With duplicate ids the first in list order wins.
    if (mission && mission->Id == id) return mission;
  }
  return nullptr;
}

std::shared_ptr<const AllianceMission> SpAllianceMissionsWrapper::Required(int32_t id) const {
  if (auto mission = One(id)) return mission;
  // The list of known missions is built only on the failing path, for the exception's text.
  std::vector<std::string> items;
  for (const auto& mission : All()) {
    if (mission)
      items.push_back(base::Format("TypeId: {0} | Id: {1}", mission->TypeId, mission->Id));
  }
  throw core::LogicException(
      0, base::Format("Couldn't find alliance mission type with [ {0} ] id. ", id) +
             "There are only " + core::AsFormattedString(items) + ".");
}

void SpAllianceMissionsWrapper::OnCreated() {
  IGameplayModel& model = Model();
  // Must come before User() is used; the planners rely on this check and do not repeat it.
  if (!model.HasUser()) return;
  const SpUserNormalizationWrapper* normalization = model.User().Normalization();
  if (!normalization) return;
  const base::DateTime now = normalization->Time();
  PlanExpiryPush(now);
  PlanNewMissionPush(now);
}

void SpAllianceMissionsWrapper::PlanExpiryPush(base::DateTime now) {
  std::shared_ptr<const AllianceMission> running;
  for (const auto& mission : All()) {
    // Only the first unfinished mission counts; later ones get no push of their own.
    if (mission && !mission->Finished) {
      running = mission;
      break;
    }
  }
  const SpUserAllianceWrapper* membership = Model().User().Alliance();
  // Asking Has here means Required below is called only for a mission the player holds.
  if (!running || !membership || !membership->Missions().Has(running->Id)) return;
  // A failure caught here still lets OnCreated go on to the new-mission push.
  try {
    const base::TimeSpan timeLeft = running->WillBeFinishedAt - now;
    const auto push =
        std::make_shared<AllianceMissionExpireSoonNotification>(running->Id, timeLeft);
    const std::shared_ptr<const UserAllianceMission> own =
        membership->Missions().Required(running->Id);
    // Held in a local to the end of the block because `statics` points into this data.
    const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
    const StaticAllianceMissionsData* statics =
        data && data->Alliance && data->Alliance->Missions ? &*data->Alliance->Missions : nullptr;
    const std::shared_ptr<const AllianceMissionType> type = running->Type(statics);
    if (!type) {
      Log().WarnFormat(
          "Couldn't find alliance mission type with [ {0} ] id: no expiry push for "
          "mission [ {1} ].",
          running->TypeId, running->Id);
      push->Cancel();
      return;
    }
    // The player's own points are compared with the threshold, TotalPoints with each reward step.
    // With a threshold of 100, Points 120, steps 500 and 1000 and TotalPoints 700, the first test
    // is false but the 1000 step makes it true. Reaching a value exactly counts as having it.
    bool shortOfReward = own->Points < type->MinRewardThreshold;
    for (const AllianceMissionReward::Item& step : type->Reward.Items) {
      shortOfReward = shortOfReward || step.Points > own->TotalPoints;
    }
    // The comparison is strict: with exactly TimeToScheduleLocal left the push is cancelled.
    if (shortOfReward && timeLeft > AllianceMissionExpireSoonNotification::TimeToScheduleLocal) {
      push->Schedule(Model());
    } else {
      push->Cancel();
    }
  } catch (const std::exception& e) {
    Log().WarnFormat("Couldn't plan the expiry push of mission [ {0} ]: {1}", running->Id,
                     e.what());
  }
}

void SpAllianceMissionsWrapper::PlanNewMissionPush(base::DateTime now) {
  const SpUserAllianceWrapper* membership = Model().User().Alliance();
  // Without a membership, an alliance or a missions part, the push is neither scheduled nor
  // cancelled.
  if (!membership || !membership->InAlliance() || !Missions()) return;
  try {
    const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
    const AllianceMissionsSchedule* schedule =
        data && data->Alliance && data->Alliance->Missions && data->Alliance->Missions->Schedule
            ? &*data->Alliance->Missions->Schedule
            : nullptr;
    // Empty means cancel. Zero or negative is still a value and goes to Schedule: a start at 12:00
    // gives 1h30 at 10:30 and minus 30 minutes at 12:30.
    std::optional<base::TimeSpan> delay;
    // Caught separately so that a LogicException from the schedule leaves `delay` empty and the
    // cancel below still runs; the outer catch would skip it.
    try {
      if (schedule) delay = schedule->MissionStartTime(now) - now;
    } catch (const core::LogicException& e) {
      Log().WarnFormat("No new-mission push: {0}", e.what());
    }
    if (!schedule) Log().Warn("No new-mission push: the static data has no missions schedule.");
    if (delay) {
      std::make_shared<NewMissionAvailableNotification>(*delay)->Schedule(Model());
    } else {
      // The notification's Id does not depend on its delay, so a default instance names the same
      // push.
      std::make_shared<NewMissionAvailableNotification>()->Cancel();
    }
  } catch (const std::exception& e) {
    Log().WarnFormat("Couldn't plan the new-mission push: {0}", e.what());
  }
}

}  // namespace game
