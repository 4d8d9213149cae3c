#include "game/models/login/commands/sign_in_reply_settings.h"

#include <utility>

#include "core/models/settings/setting_markers.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/static_data.h"

namespace game {

// The walk decides by the records' markers and JSON members, which a forward declaration hides:
// with the reply's parts incomplete here it would pass over the player's settings (or walk the
// tables) without a word.
static_assert(json::Record<SignInResult>, "the walk needs the sign-in result's members");
static_assert(core::SettingSkipped<StaticData>, "the walk needs the tables' skip marker");

void PutSignInReplySettings(ServerSettingsService& settings,
                            std::shared_ptr<const SignInResultDto> reply) {
  settings.Put(std::move(reply));
}

}  // namespace game
