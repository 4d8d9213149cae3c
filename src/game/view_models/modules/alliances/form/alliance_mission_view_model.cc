/*
 * Turns the model and the static mission data into one of two panels for a single category.
 * Refresh settles the category first (the tab bar's selection, else CategoryToOpen), hands it to
 * the tab bar, then asks whether a mission of that category can be shown and fills either the
 * mission panel or the locked countdown. Clicks and model events do no work of their own: they
 * lead back to Refresh, which reads everything anew. Time is taken from the user's normalization,
 * and a schedule that throws costs a warning, not the refresh.
 */
#include "game/view_models/modules/alliances/form/alliance_mission_view_model.h"

#include <exception>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "base/format.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/alliances/static_alliance_missions_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/enum_lower_case.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& MissionTabLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AllianceMissionViewModel");
  return log;
}

// The result points into `data` and is null when any level is absent, so the caller must hold the
// data for as long as it uses the pointer, as Refresh does with its local.
const StaticAllianceMissionsData* MissionTabStatics(const StaticData* data) {
  return data && data->Alliance && data->Alliance->Missions ? &*data->Alliance->Missions : nullptr;
}

const ISpUserAllianceWrapperReadonly* TabMembership(const IGameplayModelReadonly& model) {
  return model.HasUser() ? model.User().Alliance() : nullptr;
}

// A default DateTime when there is no user or no normalization, so schedule lookups still get a
// value and must cope with it.
base::DateTime ModelNow(const IGameplayModelReadonly& model) {
  const auto* normalization = model.HasUser() ? model.User().Normalization() : nullptr;
  return normalization ? normalization->Time() : base::DateTime();
}

std::optional<base::DateTime> NextAvailable(const IGameplayModelReadonly& model) {
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  return alliance ? alliance->Missions().NextWillBeAvailableAt() : std::nullopt;
}

}  // namespace

void AllianceMissionViewModel::OnEnabled() {
  // Reset here so that a problem still present after reopening is logged again.
  _warned = false;
  // The handler holds a weak pointer, so the subscription does not keep this view model alive. It
  // only marks dirty; Refresh then reads the selected index itself.
  auto weak = WeakFrom(this);
  _clicks = Tabs->SelectedItemChanges.Subscribe([weak](int32_t) {
    if (auto self = weak.lock()) self->MarkAsDirty();
  });
}

void AllianceMissionViewModel::OnDisabled() { Tabs->SelectedItemChanges.Unsubscribe(_clicks); }

void AllianceMissionViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                         core::GuardRef<IGameplayModelReadonly> guard) {
  RootGameplayRefreshableViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  // A loaded alliance arrives some ticks after the membership: subscribe to it then.
  subscriber.Enable(model.AllianceWrapperChanged);
  // Both pointers can be null, for a player outside an alliance or an alliance not loaded yet, and
  // their events are then left out.
  if (const ISpUserAllianceWrapperReadonly* membership = TabMembership(model)) {
    subscriber.Enable(membership->OnChanged);
    subscriber.Enable(membership->Missions().OnChanged);
  }
  if (const ISpAllianceWrapperReadonly* alliance = model.Alliance()) {
    subscriber.Enable(alliance->Missions().OnChanged);
  }
}

AllianceMissionCategory AllianceMissionViewModel::CategoryToOpen(
    const IGameplayModelReadonly& model, const StaticAllianceMissionsData* statics) {
  const ISpUserAllianceWrapperReadonly* membership = TabMembership(model);
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  // The player's missions count only once the alliance's own list is loaded and has entries;
  // otherwise the schedule decides.
  if (membership && alliance && !alliance->Missions().All().empty()) {
    std::optional<AllianceMissionCategory> active;
    for (const auto& own : membership->Missions().All()) {
      if (!own) continue;
      const auto type = own->Type(statics);
      if (!type) continue;
      // A claimable reward ends the search at once, while an active mission is only remembered,
      // because a later one may still be claimable. With an active Resources mission followed by a
      // claimable Pve one, the result is Pve. The alliance must still hold the mission under the
      // same id.
      if (own->CanClaimReward(statics) && alliance->Missions().One(own->Id)) return type->Category;
      if (!active && IsActiveMissionState(model, *own, statics)) active = type->Category;
    }
    if (active) return *active;
  }
  if (statics && statics->Schedule) {
    try {
      return statics->Schedule->CategoryOf(ModelNow(model));
    } catch (const std::exception& e) {
      WarnOnce(std::string("no scheduled alliance mission: ") + e.what());
    }
  } else {
    WarnOnce("no alliance missions schedule in the static data");
  }
  return AllianceMissionCategory::Experience;
}

void AllianceMissionViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  RootGameplayRefreshableViewModel::Refresh(guard);
  const IGameplayModelReadonly& model = *guard.Model();
  const auto data = _static->Data();
  const StaticAllianceMissionsData* statics = MissionTabStatics(data.get());
  // Once the tab bar has a selected index it wins over CategoryToOpen, so later model events do
  // not move the player to another category. The cast holds because the tabs set below use the
  // enum's values as their ids.
  const AllianceMissionCategory category =
      Tabs->SelectedTabIndex() ? static_cast<AllianceMissionCategory>(*Tabs->SelectedTabIndex())
                               : CategoryToOpen(model, statics);
  Tabs->Set(guard,
            {static_cast<int32_t>(AllianceMissionCategory::Experience),
             static_cast<int32_t>(AllianceMissionCategory::Resources),
             static_cast<int32_t>(AllianceMissionCategory::Pve)},
            static_cast<int32_t>(category));
  const bool active = FindShownAllianceMission(model, statics, category).has_value();
  NextMissionCountdown->Start(NextAvailable(model), core::DateFormatSize::Two, std::nullopt);
  MissionName.SetLocalizedValue(
      base::Format(base::RuntimeFormat(NameKey), EnumLowerCase(category)));
  IsMissionActive.Set(active);
  if (active) {
    // Only the mission panel is filled on this path; the locked timer is left untouched.
    ActiveMission->Set(guard, category);
    return;
  }
  // The locked panel counts to the category's next mission; a schedule that cannot answer
  // counts as none scheduled.
  std::optional<base::DateTime> next;
  if (statics && statics->Schedule) {
    // Read once, so that both schedule calls judge the same moment.
    const base::DateTime now = ModelNow(model);
    try {
      // If the schedule is on Resources and Resources is selected, the wait is for the alliance's
      // next available mission. With Pve selected instead, it is for the next start the schedule
      // gives Pve.
      next = statics->Schedule->CategoryOf(now) == category
                 ? NextAvailable(model)
                 : std::optional<base::DateTime>(
                       statics->Schedule->NextMissionStartTime(now, category));
    } catch (const std::exception& e) {
      WarnOnce(std::string("no next alliance mission: ") + e.what());
    }
  }
  // Also reached with an empty `next`, so the timer is told when no time is known.
  LockedMissionTimer->Start(next, core::DateFormatSize::Two, std::nullopt);
}

void AllianceMissionViewModel::WarnOnce(const std::string& what) {
  // One flag serves every warning here, so the first message silences different ones too until the
  // next enabling. Without it each refresh could repeat the same line.
  if (_warned) return;
  _warned = true;
  MissionTabLog().Warn(what);
}

}  // namespace game
