#pragma once

// The records of a sign-in reply go to the server settings by a walk over the whole reply
// (ServerSettingsService::Put), the heaviest code of the sign-in command: it is compiled once,
// in its own source files (the reply down to the player's record in sign_in_reply_settings.cc,
// the walks of the record's parts in sign_in_reply_settings_parts_*.cc).

#include <memory>

#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/commands/sign_in_dto.h"

namespace game {

// ServerSettingsService::Put of `reply`, with its rules and exceptions.
void PutSignInReplySettings(ServerSettingsService& settings,
                            std::shared_ptr<const SignInResultDto> reply);

}  // namespace game
