// The admin form's operations on local notices, the stored records and the player's place.

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/notifications/local_notification.h"
#include "game/models/gameplay/modules/alliances/alliance_mission_expire_soon_notification.h"
#include "game/models/gameplay/modules/alliances/new_mission_available_notification.h"
#include "game/models/gameplay/modules/challenges/challenge_card_daily_notification.h"
#include "game/models/gameplay/modules/crafting/crafting_finished_local_notification.h"
#include "game/models/gameplay/modules/factions/faction_event_expire_soon_notification.h"
#include "game/models/gameplay/modules/factions/new_faction_event_available_notification.h"
#include "game/models/gameplay/modules/map/map_local_notifications.h"
#include "game/models/gameplay/modules/scenes/bed_notifications.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/notifications/base_local_notification.h"
#include "game/models/gameplay/notifications/simple_local_notification.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/local_game_settings.h"
#include "game/models/login/social_platforms/social_platforms_skip_login.h"
#include "game/view_models/modules/admin/admin_form_view_model.h"
#include "logging/log.h"

namespace game {
namespace {

base::TimeSpan Seconds(int64_t seconds) { return base::TimeSpan::FromSeconds(seconds); }

}  // namespace

// Schedules one sample of each notice below with the model under a read guard. The guard is a
// local of the whole method because every Schedule call is passed the model it gives; narrowing
// its scope would leave the later calls with a model no longer guarded.
void AdminFormViewModel::OnTestLocalNotification() {
  const auto guard = _readGuard->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  auto crafting = std::make_shared<CraftingFinishedLocalNotification>(50020, 125);
  crafting->Delta(base::TimeSpan::FromMinutes(2));
  crafting->Schedule(model);
  std::make_shared<UserArrivedOnLocationNotification>(Seconds(60))->Schedule(model);
  std::make_shared<UserLocationsRefreshNotification>(Seconds(60))->Schedule(model);
  std::make_shared<NewMissionAvailableNotification>(Seconds(306))->Schedule(model);
  std::make_shared<AllianceMissionExpireSoonNotification>(1)->Schedule(model);
  const std::pair<int32_t, LocalNotificationTypeId> reactivations[] = {
      {LocalNotificationFlags::ReactivateUserOn2Day, LocalNotificationTypeId::ReactivateUserOn2Day},
      {LocalNotificationFlags::ReactivateUserOn3Day, LocalNotificationTypeId::ReactivateUserOn3Day},
      {LocalNotificationFlags::ReactivateUserOn5Day, LocalNotificationTypeId::ReactivateUserOn5Day},
      {LocalNotificationFlags::ReactivateUserOn7Day, LocalNotificationTypeId::ReactivateUserOn7Day},
      {LocalNotificationFlags::ReactivateUserOn28Day,
       LocalNotificationTypeId::ReactivateUserOn28Day},
  };
  int64_t delay = 180;  // 3 minutes, then 6 seconds more for each
  // The delays come out as 180, 186, 192, 198 and 204 seconds in the array's order, so the five
  // notices do not all fall due at the same moment.
  for (const auto& [flag, type] : reactivations) {
    std::make_shared<SimpleLocalNotification>(flag, type, Seconds(delay))->Schedule(model);
    delay += 6;
  }
  std::make_shared<BedReadyLocalNotification>()->Schedule(model);
  std::make_shared<ChallengeCardDailyNotification>()->Schedule(model);
  std::make_shared<LocationsRefreshDailyLocalNotification>()->Schedule(model);
  std::make_shared<FactionEventExpireSoonNotification>(0, Seconds(300))->Schedule(model);
  std::make_shared<NewFactionEventAvailableNotification>(Seconds(300))->Schedule(model);
}

void AdminFormViewModel::GetLocalNotification() {
  const std::shared_ptr<const PlannedLocalNotificationSettings> planned =
      _localNotifications->PlannedSettings();
  // Missing settings and settings without a list are different cases: the first ends here, the
  // second goes on as an empty list and logs a count of 0.
  if (!planned) {
    Log().Debug("Settings is null");
    return;
  }
  const std::vector<PlannedLocalNotification> entries =
      planned->PlannedLocalNotifications.value_or(std::vector<PlannedLocalNotification>{});
  Log().Debug("planned notification count = " + std::to_string(entries.size()));
  // The whole list is gathered into one text and logged once, so other log lines cannot fall
  // between its entries.
  std::string text = "Current notifications = \n";
  for (const PlannedLocalNotification& entry : entries) {
    text += base::Format("Local id = {0}, Type = {1}, Time = {2}", entry.Id, ToString(entry.TypeId),
                         entry.FinishTime.ToString()) +
            "\n";
  }
  Log().Debug(text);
}

void AdminFormViewModel::OnClearCloudUser() {
  // The type of the empty pointer tells Save which record is meant; a bare nullptr would not name
  // one. Saving an empty pointer is how this form clears a record.
  _cloudSettings->Save(std::shared_ptr<const DeviceAuthState>());
  _cloudSettings->Save(std::shared_ptr<const ClientData>());
}

void AdminFormViewModel::OnClearLocalUser() {
  _localSettings->Save(std::shared_ptr<const DeviceAuthState>());
  _localSettings->Save(std::shared_ptr<const ClientData>());
  // These two records are cleared only in the local store; the cloud clearing covers just the
  // sign-in state and the client data.
  _localSettings->Save(std::shared_ptr<const SocialPlatformsSkipLogin>());
  _localSettings->Save(std::shared_ptr<const LocalGameSettings>());
  // The notice records belong to their service, which drops the snapshots it still holds.
  _localNotifications->ForgetRecords();
}

// Both stores are cleared before the restart is requested, so that the new session does not begin
// from the old sign-in records. If a clearing step throws, the restart is not requested, and the
// steps already done stay done.
void AdminFormViewModel::OnNewUser() {
  OnClearLocalUser();
  OnClearCloudUser();
  _restartService->RequestRestart(RestartParameters::Default());
}

// Moves the player by one along both axes of the current scene. The edit guard covers the lookup,
// the change and its announcement; each failed check leaves before anything in the model is
// altered.
void AdminFormViewModel::PlacePlayer() {
  const auto guard = _editGuard->EditOrUseCurrent();
  SpScenesWrapper* scenes = guard.Model()->User().Scenes();
  if (!scenes) throw core::LogicException(std::string("Current scene was not found."));
  SpSceneWrapper& scene = scenes->CurrentRequired();
  const std::shared_ptr<SceneObject> player = scene.Player();
  if (!player) throw core::LogicException(std::string("Player not found"));
  // A player without a place counts as standing at (0, 0) with angle 0, so the target becomes (1,
  // 1).
  const double x = (player->Place ? player->Place->X() : 0) + 1;
  const double y = (player->Place ? player->Place->Y() : 0) + 1;
  const Vec2Int size = scene.Size();
  // The upper bounds are exclusive. In a scene 40 wide, x = 38 moves to 39 and is accepted, while
  // x = 39 would give 40 and is refused, even when y alone would fit.
  if (x < 0 || y < 0 || x >= size.X() || y >= size.Y()) {
    Log().WarnFormat("The player's new place ({0}, {1}) is outside the scene: nothing changed", x,
                     y);
    return;
  }
  // The old angle is read before the new place takes over, so the player keeps its facing.
  player->Place = SceneObjectPlace::Create(x, y, player->Place ? player->Place->Angle : 0);
  // Announced only after the new place is set, so whoever handles the change finds the new
  // coordinates; a refused move announces nothing.
  scenes->OnObjectChanged.Enqueue(player);
}

}  // namespace game
