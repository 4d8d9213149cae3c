#pragma once

// One decision of a creature's AI: the goal it leaves, with its status and reason, and the goal
// it takes, in the scene where it happened.

#include <optional>
#include <string>

namespace game {

struct AiLog final {
  std::optional<std::string> SceneName;
  std::optional<std::string> SceneId;
  std::optional<std::string> CurrentGoalName;
  std::optional<std::string> CurrentStatus;
  std::optional<std::string> Reason;
  std::optional<std::string> NextGoalName;

  // "[Ai] [Scene: name(id)] current [status - reason] --> next"; a missing field adds nothing.
  std::string ToString() const;
};

}  // namespace game
