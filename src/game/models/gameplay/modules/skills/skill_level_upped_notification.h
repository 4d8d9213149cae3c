#pragma once

// In-game notification that a skill reached a new level.

#include <memory>
#include <utility>

#include "game/models/gameplay/modules/skills/skill.h"
#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class SkillLevelUppedNotification final : public IGameNotification {
 public:
  explicit SkillLevelUppedNotification(std::shared_ptr<const game::Skill> skill)
      : _skill(std::move(skill)) {}

  // The skill record of the level reached.
  const std::shared_ptr<const game::Skill>& Skill() const noexcept { return _skill; }

 private:
  std::shared_ptr<const game::Skill> _skill;
};

}  // namespace game
