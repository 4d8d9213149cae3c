/*
 * Sends the request of a watched rewarded video to the server and applies the answer. The ads
 * wrapper does the work on both sides: Validate asks it whether the video can be watched, and Edit
 * passes it the request together with the response. Edit then schedules a reminder for the next
 * session chest.
 */
#include "game/models/gameplay/modules/ads/commands/process_rewarded_video_cmd.h"

#include <memory>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/session_chests/session_chest_available_notification.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/modules/session_chests/static_session_chests_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::ProcessRewardedVideoIn,
                      ::game::ProcessRewardedVideoOut);

namespace game {
namespace {

// Gives Validate the read-only face of the ads; AdsToEdit is its counterpart for Edit.
const ISpAdsWrapperReadonly& AdsToRead(const IGameplayModelReadonly& model) {
  const SpAdsWrapper* ads = model.User().Ads();
  if (!ads) throw base::InvalidOperationException("The player's model has no ads.");
  return *ads;
}

SpAdsWrapper& AdsToEdit(IGameplayModel& model) {
  SpAdsWrapper* ads = model.User().Ads();
  if (!ads) throw base::InvalidOperationException("The player's model has no ads.");
  return *ads;
}

// The wait until the next session chest may be given.
base::TimeSpan SessionChestReminderDelay(const SpUserWrapper& user, const StaticData* statics) {
  const base::DateTime now = user.GameData().NormalizationTime();
  const SpSessionChestsWrapper* chests = user.SessionChests();
  // Without session chests the wait is the same as with the daily limit reached.
  if (!chests || chests->IsDailyLimitReached()) {
    // The time left until the next midnight: at 21:30 it is 2 hours 30 minutes.
    return now.Date() + base::TimeSpan::FromDays(1) - now;
  }
  // Below the limit the wait is the full period of the static data, or zero when that section is
  // absent.
  return statics && statics->SessionChests ? statics->SessionChests->Period : base::TimeSpan();
}

}  // namespace

ProcessRewardedVideoUntrustedCmd::ProcessRewardedVideoUntrustedCmd(const AdsRequest& request) {
  _input.Request = request;
  SetServerMethod("Ads.ProcessRewardedVideoUntrusted");
}

void ProcessRewardedVideoUntrustedCmd::Validate(const IGameplayModelReadonly& model,
                                                const In& input) {
  AdsToRead(model).EnsureCanWatch(input.Request);
}

void ProcessRewardedVideoUntrustedCmd::Edit(IGameplayModel& model, const In& input,
                                            const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    // Comes before the delay is computed, which must see the chests as the answer left them: a
    // chest that reaches the daily limit moves the reminder to the next day.
    AdsToEdit(model).Watch(input.Request, output.Response);
    // Held in a local because the delay function gets only a raw pointer. The reminder is
    // scheduled after a video of any kind, not just one for a chest.
    const auto statics = Static ? Static->Data() : nullptr;
    std::make_shared<SessionChestAvailableNotification>(
        SessionChestReminderDelay(model.User(), statics.get()))
        ->Schedule(model);
  });
}

}  // namespace game
