/*
 * Joins the fields of one AI decision into a single line, keeping the brackets and arrow even when
 * fields are absent.
 */
#include "game/models/gameplay/modules/battle_log/ai_log.h"

namespace game {

std::string AiLog::ToString() const {
  auto text = [](const std::optional<std::string>& value) -> const std::string& {
    // Static, because the lambda returns a reference that must outlive its call.
    static const std::string kEmpty;
    return value ? *value : kEmpty;
  };
  return "[Ai] [Scene: " + text(SceneName) + "(" + text(SceneId) + ")] " + text(CurrentGoalName) +
         " [" + text(CurrentStatus) + " - " + text(Reason) + "] --> " + text(NextGoalName);
}

}  // namespace game
