#pragma once

// The steps of the social screens scenario beyond the alliance window's own, and the readings
// its files share. Each step acts only through the screens, as the scripted player's steps do;
// a step whose world is missing in the server skips, saying what is missing. Main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "apps/headless_client/scripted_player.h"
#include "apps/headless_client/scripted_windows.h"
#include "base/date_time.h"

namespace game {
class IGameplayModelReadonly;
class ISpAllianceWrapperReadonly;
class SpUserWrapper;
}  // namespace game

namespace apps {

// The alliance window, shared by the alliance steps and the missions tab's.
inline constexpr const char* kSocialScreensForm = "AllianceForm";

const game::IGameplayModelReadonly& SocialScreensModel(const game::SpUserWrapper& user);
// The loaded alliance when it is the player's own; none before it is loaded.
const game::ISpAllianceWrapperReadonly* SocialScreensOwnAlliance(const game::SpUserWrapper& user);
// The member's number as the window shows it; -1 while it shows none.
int32_t SocialScreensShownInt(const std::string& window, const std::string& path);
// The window's first row of `list` whose member `member` shows `value`; -1 while none does.
int32_t SocialScreensRowShowing(const std::string& window, const std::string& list,
                                const std::string& member, const std::string& value);

// A message sent from the chat form's room: typed at the first gesture, sent at the next once the
// form shows it typed, `sent.lastId` then holding the room's last message id before the press
// (`lastId`, 0 for an empty room), so that the step's rule finds the message's return after it.
struct SocialScreensSent {
  int64_t lastId = -1;
  bool written = false;
};
Gesture SocialScreensSend(const std::string& text, SocialScreensSent& sent,
                          const std::function<int64_t(const game::SpUserWrapper&)>& lastId);

// The chat's steps, with the alliance window open beneath: the chat opened from the HUD's strip
// (through its navigation while the home sector holds no signal fire), the traveller invited from
// its message in the map room or, when an earlier run invited it, the invitation withdrawn; the
// language room changed through the room list; the alliance room opened with its mission line,
// and a message sent there.
ScriptedPlayer::Step SocialScreensOpenChatStep();
ScriptedPlayer::Step SocialScreensInviteTravellerStep();
ScriptedPlayer::Step SocialScreensLanguageRoomStep();
ScriptedPlayer::Step SocialScreensAllianceRoomStep();
ScriptedPlayer::Step SocialScreensAllianceMessageStep();
// With the chat closed: the strip shows the last message of the saved room; the strip switched
// off and on again, its stored switch following.
ScriptedPlayer::Step SocialScreensReadStripStep();
ScriptedPlayer::Step SocialScreensSwitchStripStep();

// The alliance window's missions tab with its active mission, and the mission's contributors
// listed and left again.
ScriptedPlayer::Step SocialScreensMissionsStep();
ScriptedPlayer::Step SocialScreensContributorsStep();
// The ratings opened from the HUD's button at last week's three places; this week's wood top with
// the player's row; show me: the row out of sight, the offer, the press and the list's scroll to
// it; the junior top.
ScriptedPlayer::Step SocialScreensRatingsStep();
ScriptedPlayer::Step SocialScreensWoodTopStep();
ScriptedPlayer::Step SocialScreensShowMeStep();
ScriptedPlayer::Step SocialScreensJuniorsStep();
// The factions window opened from the HUD's button with its three status rows and countdown; the
// faction event quest the HUD's watcher asks for awaited until the info tab shows and the faction
// tabs unlock (skipped when a quest given before `runStart` still runs); the Defenders page with
// its rank, points, steps and achievements; the first achievement's tooltip, and its closing.
ScriptedPlayer::Step SocialScreensFactionsStep();
ScriptedPlayer::Step SocialScreensEventQuestStep(base::DateTime runStart);
ScriptedPlayer::Step SocialScreensDefendersStep();
ScriptedPlayer::Step SocialScreensAchievementTooltipStep();
ScriptedPlayer::Step SocialScreensCloseTooltipStep();

}  // namespace apps
