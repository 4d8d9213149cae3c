#include "game/models/login/commands/sign_in_reply_settings.h"

#include <utility>

namespace game {

void PutSignInReplySettings(ServerSettingsService& settings,
                            std::shared_ptr<const SignInResultDto> reply) {
  settings.Put(std::move(reply));
}

}  // namespace game
