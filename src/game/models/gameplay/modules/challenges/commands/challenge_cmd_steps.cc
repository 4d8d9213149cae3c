/*
 * Logs a warning for an answer that could not be applied and then asks for a forced refresh. The
 * caller's control flow is its own matter, so callers return right after this step.
 */
#include "game/models/gameplay/modules/challenges/commands/challenge_cmd_steps.h"

#include "base/format.h"
#include "core/models/network/json_response.h"
#include "logging/log_manager.h"

namespace game {

void SkipUnappliedChallengeAnswer(IAutoRefresh* autoRefresh, std::string_view method,
                                  std::string_view reason, const std::string& answerJson) {
  static logging::ILog& log = logging::LogManager::GetLogger("ChallengeCommands");
  log.Warn(base::Format("The answer to {0} was not applied: {1}. Json: {2}", std::string(method),
                        std::string(reason), core::detail::JsonExcerpt(answerJson)));
  // Without a refresh service the warning is all that happens.
  if (autoRefresh) autoRefresh->SetForceRefreshRequired(true);
}

}  // namespace game
