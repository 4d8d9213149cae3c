/*
 * Set stores the room's state and marks the view model dirty; Refresh then tests whether the line
 * may show at all and lets Fill choose between the running and the coming mission. Whatever Fill
 * cannot name ends in Hide, so the line never keeps the text of an earlier mission. The
 * initialization object gates both Subscribe and Refresh until the alliance is loaded, and the
 * mission setting is read once per enabling.
 */
#include "game/view_models/modules/alliances/alliance_mission_announce_view_model.h"

#include <exception>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_schedule.h"
#include "game/models/gameplay/modules/alliances/alliance_settings.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/alliances/static_alliance_missions_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/enum_lower_case.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& AnnounceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AllianceMissionAnnounceViewModel");
  return log;
}

// The result points into `data`, so the caller must hold the static data for as long as it uses
// the pointer; null when any level is absent.
const StaticAllianceMissionsData* MissionsStatics(const StaticData* data) {
  return data && data->Alliance && data->Alliance->Missions ? &*data->Alliance->Missions : nullptr;
}

}  // namespace

void AllianceMissionAnnounceViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard,
                                           bool hasAnnounce, ChatRoomType currentRoomType) {
  (void)guard;
  _hasAnnounce = hasAnnounce;
  _currentRoomType = currentRoomType;
  MarkAsDirty();
}

void AllianceMissionAnnounceViewModel::OnEnabled() {
  _warned = false;
  auto weak = WeakFrom(this);
  // The callback holds only a weak reference, so waiting for the alliance does not keep this view
  // model alive.
  WaitForLoadedAlliance(*_initialization, [weak] {
    if (auto self = weak.lock()) self->MarkAsDirtyAndResubscribe();
  });
  _initialization->Enable();
  const auto settings = _settings->Get<AllianceSettings>();
  _isMissionEnabled = settings && settings->Missions && settings->Missions->Enabled;
}

void AllianceMissionAnnounceViewModel::OnDisabled() { _initialization->Disable(); }

void AllianceMissionAnnounceViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                                 core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // Enabled even without a user or an alliance, so that an alliance appearing later still triggers
  // a refresh.
  subscriber.Enable(model.AllianceWrapperChanged);
  if (model.HasUser()) {
    if (const ISpUserAllianceWrapperReadonly* own = model.User().Alliance()) {
      subscriber.Enable(own->OnChanged);
    }
  }
  // The body dereferences model.Alliance() and captures locals by reference, so it relies on Ready
  // running it at once and only with a loaded alliance.
  _initialization->Ready(guard, [&] {
    const ISpAllianceWrapperReadonly& alliance = *model.Alliance();
    subscriber.Enable(alliance.OnChanged);
    if (_isMissionEnabled) subscriber.Enable(alliance.Missions().OnChanged);
  });
}

void AllianceMissionAnnounceViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpUserAllianceWrapperReadonly* own = model.HasUser() ? model.User().Alliance() : nullptr;
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  // Passing this test also proves that there is a user, which Fill needs because it calls
  // model.User() without asking HasUser again.
  const bool shows = _isMissionEnabled && alliance && own && own->InAlliance() && !_hasAnnounce &&
                     _currentRoomType == ChatRoomType::Alliance;
  if (!shows) {
    Hide();
    return;
  }
  // Stays false when Ready does not run the callback, so an alliance still loading leaves the line
  // hidden.
  bool filled = false;
  _initialization->Ready(guard, [&] { filled = Fill(model, *model.Alliance()); });
  if (!filled) Hide();
}

void AllianceMissionAnnounceViewModel::Hide() {
  ShowAnnouncement.Set(false);
  MissionAnnounce.Set(std::string());
  MissionTimer->Stop();
}

// Writes the properties only once it knows what to show; on false nothing has been changed and the
// caller must hide the line.
bool AllianceMissionAnnounceViewModel::Fill(const IGameplayModelReadonly& model,
                                            const ISpAllianceWrapperReadonly& alliance) {
  const auto statics = _static->Data();
  const StaticAllianceMissionsData* missions = MissionsStatics(statics.get());
  // The running mission that ends first; a mission of a type the static data lacks counts
  // nowhere.
  std::shared_ptr<const AllianceMission> running;
  std::shared_ptr<const AllianceMissionType> runningType;
  for (const auto& mission : alliance.Missions().All()) {
    if (!mission || mission->Finished) continue;
    auto type = mission->Type(missions);
    // One unknown type must not hide the other missions, so the search goes on without it.
    if (!type) {
      WarnOnce("no static type " + std::to_string(mission->TypeId) + " of alliance mission " +
               std::to_string(mission->Id));
      continue;
    }
    // The strict comparison keeps the first listed of two missions that end at the same moment.
    // The type is stored together with its mission, since the text needs the category of exactly
    // that one.
    if (!running || mission->WillBeFinishedAt < running->WillBeFinishedAt) {
      running = mission;
      runningType = std::move(type);
    }
  }
  if (running) {
    ShowAnnouncement.Set(true);
    HasActiveMission.Set(true);
    // The lower-case category fills the key's {0} before the lookup, so each category has its own
    // localized text.
    MissionAnnounce.SetLocalizedValue(base::Format(base::RuntimeFormat(AllianceMissionActiveKey),
                                                   EnumLowerCase(runningType->Category)));
    MissionTimer->Start(std::optional<base::DateTime>(running->WillBeFinishedAt),
                        core::DateFormatSize::Two, std::nullopt);
    return true;
  }
  // Between missions the schedule names the coming category; one that cannot answer (missing,
  // before its start, broken) counts as no mission scheduled.
  std::optional<AllianceMissionCategory> coming;
  if (missions && missions->Schedule) {
    const auto* normalization = model.User().Normalization();
    // Without a normalization the schedule is asked about a default DateTime.
    const base::DateTime now = normalization ? normalization->Time() : base::DateTime();
    // CategoryOf can throw; catching here leaves `coming` empty, so a bad schedule hides the line
    // instead of breaking the refresh.
    try {
      coming = missions->Schedule->CategoryOf(now);
    } catch (const std::exception& e) {
      WarnOnce(std::string("no scheduled alliance mission: ") + e.what());
    }
  } else {
    WarnOnce("no alliance missions schedule in the static data");
  }
  if (!coming) return false;
  ShowAnnouncement.Set(true);
  HasActiveMission.Set(false);
  MissionAnnounce.SetLocalizedValue(
      base::Format(base::RuntimeFormat(AllianceNextMissionKey), EnumLowerCase(*coming)));
  // The schedule supplies only the category; the moment counted down to comes from the alliance's
  // own missions.
  MissionTimer->Start(alliance.Missions().NextWillBeAvailableAt(), core::DateFormatSize::Two,
                      std::nullopt);
  return true;
}

// All messages share one flag, so the first problem met silences the others until the next
// enabling; refreshes can be frequent and would otherwise repeat it.
void AllianceMissionAnnounceViewModel::WarnOnce(const std::string& what) {
  if (_warned) return;
  _warned = true;
  AnnounceLog().Warn(what);
}

}  // namespace game
