#pragma once

// What the challenge commands share when they apply the server's answer.

#include <string>
#include <string_view>

#include "game/models/gameplay/auto_refresh_interfaces.h"

namespace game {

// An answer the server applied but the model cannot follow: nothing was changed, so the answer is
// logged (its first 64 characters) with the reason, and the next poll brings the whole state.
void SkipUnappliedChallengeAnswer(IAutoRefresh* autoRefresh, std::string_view method,
                                  std::string_view reason, const std::string& answerJson);

}  // namespace game
