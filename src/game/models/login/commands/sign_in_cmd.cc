/*
 * Signs the player in and turns the reply into the running game. OnStart builds the request; OnOk
 * then either asks for another run, after a redirection or a cached static data set that failed to
 * load, or applies the reply. Applying goes in a fixed order: server time, static data and
 * settings first, then the services, then the player's model, and the user thread last. The
 * redirect count and the refetch flag live in the command and carry over from run to run, which
 * bounds the repeats.
 */
#include "game/models/login/commands/sign_in_cmd.h"

#include <string>
#include <utility>

#include "base/clock.h"
#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/localization_settings.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/location_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/challenges/challenges_settings.h"
#include "game/models/gameplay/modules/challenges/daily_challenges_refresh_notification.h"
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/map/map_local_notifications.h"
#include "game/models/gameplay/modules/map/pve_event_scene_added_notification.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/client_info.h"
#include "game/models/login/commands/sign_in_reply_settings.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "game/models/login/login_wrapper.h"
#include "game/models/network/game_server_url.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& SignInCmdLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<SignInCmd>();
  return log;
}

void Skipped(std::string_view service) {
  SignInCmdLog().DebugFormat("{0} not registered: skipped", std::string(service));
}

}  // namespace

SignInCmd::SignInCmd(UserSocialData socialData) : _socialData(std::move(socialData)) {
  SetServerMethod(kServerMethod);
  _preliminaryActions = _localSettings->Get<PreliminaryActionsSettings>();
}

SignInCmd::~SignInCmd() = default;

// Builds the request afresh for each run, so a re-execution picks up the refetch flag and the
// current time offset.
SignInDto SignInCmd::OnStart() {
  std::shared_ptr<const core::BuildSettings> build = _clientSettings->Get<core::BuildSettings>();
  // Stays 0 when no build settings are registered.
  const int32_t clientVersion = build ? build->ClientVersion : 0;
  SignInDto dto;
  dto.UserSocialData = _socialData;
  const int64_t utcNow = base::UtcNowTicks();
  // The offset is taken for this moment, so daylight saving counts. Dividing as doubles keeps part
  // hours: a zone of UTC+5:30 gives 5.5.
  dto.ClientTimezoneOffset = static_cast<double>(base::LocalUtcOffset(utcNow).count()) /
                             static_cast<double>(base::TimeSpan::TicksPerHour);
  // After a cached set failed to load, the request asks for the tables whatever the cache holds.
  if (!_refetchStaticData) dto.KnownStaticDataHashes = _staticDataCache->GetKnownHashes();
  dto.BundleIdentifier = _deviceService->BundleIdentifier();
  dto.ClientInfo =
      game::ClientInfo(_deviceService.Get().get(), ReadUserInfos(), std::to_string(clientVersion));
  // Saved actions go out only from the client version that stored them: actions kept by version
  // 120 are left out when version 121 signs in.
  if (_preliminaryActions && _preliminaryActions->ClientVersion == clientVersion) {
    dto.SavedActions = _preliminaryActions->NotSentActions;
  }
  return dto;
}

// Flattens the ids grouped by cluster into one list of pairs: cluster 1 with a and b and cluster 2
// with c give three entries. No known ids give an empty list.
std::vector<UserInfo> SignInCmd::ReadUserInfos() {
  std::vector<UserInfo> infos;
  // Uses the guard this thread already holds, if there is one, instead of asking for a second.
  auto guard = _login->ReadOrUseCurrent();
  auto byCluster = guard.Model()->Login().Auth().GetUserIdsByClusters();
  if (!byCluster) return infos;
  for (const auto& [clusterId, socialIds] : *byCluster) {
    for (const auto& socialId : socialIds) infos.push_back({clusterId, socialId});
  }
  return infos;
}

// Checks the reply and settles redirection and static data before it applies anything, so a
// re-execution or an early throw leaves the game's state as it was.
SignInCmd::OkStatus SignInCmd::OnOk(const SignInResultDto& reply) {
  if (!reply.SignInResult) throw core::LogicException(0, "Sign-in reply without a result");
  const SignInResult& result = *reply.SignInResult;

  if (result.RedirectionSegmentAddress) {
    // Counts this redirection before comparing, so exactly kMaxRedirects are followed and the next
    // one fails. The count is not reset between runs, which stops two servers from sending the
    // client back and forth forever.
    if (++_redirects > kMaxRedirects) {
      Log().ErrorFormat("Sign-in redirected more than {0} times", kMaxRedirects);
      throw core::LogicException(0, "Too many sign-in redirections");
    }
    // Checked before SetAddress, as the next run sends its request to this address.
    if (!GameServerUrl::IsValidSegmentAddress(*result.RedirectionSegmentAddress)) {
      throw core::LogicException(0, "Invalid sign-in redirection address");
    }
    SetAddress(*result.RedirectionSegmentAddress);
    return OkStatus::ReExecute;
  }
  // TrackAdvertising and ScheduleLocalNotifications dereference GameData without a test of their
  // own and rely on this one.
  if (!result.User.GameData) throw core::LogicException(0, "Sign-in reply without the player");
  std::shared_ptr<StaticData> data = ResolveStaticData(reply, result);
  // Null means that the cached set could not be loaded and the next run will ask for the tables.
  if (!data) return OkStatus::ReExecute;

  _time->SetUtcNow(result.ServerTime);
  ApplyStaticData(reply, result, data);
  // Comes before BuildModel, which reads localization and challenge settings from the same
  // Settings.
  PutSignInReplySettings(*Settings, std::make_shared<const SignInResultDto>(reply));
  _payment->SetBillingData(result.BillingData);
  _localNotifications->ScheduleRegular();
  TrackAdvertising(result);
  _facebook->UpdateFacebookSocialData(
      std::make_shared<UserSocialData>(result.User.SocialData.value_or(UserSocialData())));
  // The support service is optional: when it is not registered, sign-in goes on without it.
  if (auto support = _support.Get()) {
    support->PrepareSupport();
  } else {
    Skipped("ISupportService");
  }
  BuildModel(result);
  // Follows BuildModel, which has by then copied the player's game settings to the device's.
  _sound->ApplySoundSettings();
  _userThread->Start();
  Log().InfoFormat("Signed in, static data {0}",
                   std::string(reply.StaticData ? "from the reply" : "from the cache"));
  return OkStatus::Default;
}

// Takes the tables from the reply if it carries them, else from the cache by hash. The first cache
// failure sets the refetch flag and returns null; a second one throws, so the tables are asked for
// again at most once. For example, if "abc" fails to load, the next request announces no hashes,
// and a reply that again brings only "abc" ends the sign-in if that load fails too.
std::shared_ptr<StaticData> SignInCmd::ResolveStaticData(const SignInResultDto& reply,
                                                         const SignInResult& result) {
  if (reply.StaticData) return reply.StaticData;
  const std::string hash = result.StaticDataHash.value_or("");
  std::exception_ptr failure;
  try {
    // A file that fails to load leaves the cache, so it is announced no more.
    return _staticDataCache->Load(hash);
  } catch (...) {
    // Kept so that the handling below runs outside the catch block and can still log the cause.
    failure = std::current_exception();
  }
  if (_refetchStaticData) {
    // The server named a set again although none was announced.
    throw core::LogicException(0, "Sign-in reply without the static data [ " + hash + " ]");
  }
  Log().WarnFormat(failure, "The static data \"{0}\" is not in the cache: asked for again", hash);
  _refetchStaticData = true;
  return nullptr;
}

// Makes the tables current and adds their texts.
void SignInCmd::ApplyStaticData(const SignInResultDto& reply, const SignInResult& result,
                                const std::shared_ptr<StaticData>& data) {
  const std::string hash = result.StaticDataHash.value_or("");
  const bool received = reply.StaticData != nullptr;
  Static->Set(data);
  if (!data->ClientLocalization) throw base::ArgumentNullException("table");
  _texts->Append(data->ClientLocalization);
  // Tables that came from the cache are not written back. Saving comes last, so a set without its
  // localization is never cached.
  if (received) _staticDataCache->Save(*data, hash);
}

void SignInCmd::TrackAdvertising(const SignInResult& result) {
  auto advertisement = _advertisement.Get();
  if (!advertisement) {
    Skipped("IAdvertisementService");
    return;
  }
  // A missing hero costs only the level report; the login event and the session start are still
  // sent.
  if (result.User.GameData->HeroData) {
    advertisement->TryReportReachesLevel(result.User.GameData->HeroData->Level);
  } else {
    Log().Warn("Sign-in reply without the hero: the reached level is not reported");
  }
  advertisement->TrackEvent(plugins::AdvertisingEvent::FirstLoginFromAccount, {});
  advertisement->OnGameSessionStart(std::nullopt);
}

// Creates the player's wrapper and fills the model from the reply, all under one edit guard.
void SignInCmd::BuildModel(const SignInResult& result) {
  auto guard = _models->Edit();
  CompositeModel& model = *guard.Model();
  std::shared_ptr<SpUserWrapper> user = SpUserWrapper::Create(model, result);
  try {
    model.SetUser(user);
  } catch (...) {
    // Whoever builds the player's model disposes it when it was not stored.
    if (!model.HasUser() || &model.User() != user.get()) user->Dispose();
    throw;
  }
  // The player's game settings become the device's.
  if (GameSettingsWrapper* settings = user->Settings()) {
    if (const std::shared_ptr<UserGameSettingsData>& data = settings->Data()) {
      std::shared_ptr<const LocalizationSettings> localization =
          Settings->Get<LocalizationSettings>();
      // The localization pointer is null when those settings are absent.
      model.LocalGameSettings().SetFromUser(*data, localization.get());
    }
  }
  RatingWrapper& rating = model.Rating();
  // Rating parts are optional, and an absent one leaves the model's rating untouched, whereas the
  // three note updates below run for every reply.
  if (result.RatingResult) rating.Update(result.User.UserId, *result.RatingResult);
  if (result.RatingRecords) rating.UpdateRecords(*result.RatingRecords);
  if (result.CreatedEventScenesIds) {
    if (GameNotificationWrapper* notifications = user->Notifications()) {
      // Queues one notification per created scene, in the reply's order: ids 5 and 9 give two.
      for (int32_t sceneId : *result.CreatedEventScenesIds) {
        notifications->Enqueue(std::make_shared<const PveEventSceneAddedNotification>(sceneId));
      }
    }
  }
  model.UserNotes().Update(result.UserNotes);
  model.AllianceNotes().Update(result.AllianceNotes);
  model.LocationNotes().Update(result.LocationNotes);
  const GameSettingsWrapper* settings = user->Settings();
  // Without game settings, notifications count as not enabled and none is planned.
  if (settings && settings->PushNotificationsEnabled()) {
    ScheduleLocalNotifications(model, *user, result);
  }
}

// Plans the notifications that depend on the player's data; BuildModel calls it only when push
// notifications are enabled.
void SignInCmd::ScheduleLocalNotifications(const CompositeModel& model, const SpUserWrapper& user,
                                           const SignInResult& result) {
  const UserGameData& data = *result.User.GameData;
  const SpMapWrapperReadonly* map = user.Map();
  if (!map || !data.MapData || !data.CommonData) {
    Log().Warn("Sign-in reply without the map or common data: no local notification is planned");
    return;
  }
  // Planned at any sign-in as long as this event has never been given, so it stands before the
  // once-a-day test.
  if (map->EventGivenTimes(static_cast<int32_t>(SceneTypeId::AmbushedCaravanA2)) < 1) {
    std::make_shared<EventAddedLocalNotification>()->Schedule(model);
  }
  // The refresh notifications below are planned only at the day's first sign-in, so later ones
  // that day do not schedule them again.
  if (!data.CommonData->IsFirstSignInToday()) return;
  std::make_shared<LocationsRefreshDailyLocalNotification>()->Schedule(model);
  std::shared_ptr<const ChallengesSettings> challenges = Settings->Get<ChallengesSettings>();
  if (challenges && challenges->NewDailyChallengesEnabled) {
    std::make_shared<DailyChallengesRefreshNotification>()->Schedule(model);
  }
}

// Reports the failure under the authentication source with this command's tag.
void SignInCmd::OnError(const std::exception_ptr& e) {
  HandleError(core::ErrorSource::Auth(GetTag()), e);
}

}  // namespace game
