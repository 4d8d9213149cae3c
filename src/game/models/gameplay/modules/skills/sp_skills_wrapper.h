#pragma once

// The signed-in player's skills, over the player's data: lookups by id, by level and by the item
// category a skill repairs; adding and removing records; experience with the level-ups it
// brings (a level-up replaces the record by one of the next level with a new id; at the last
// level the experience goes to the hero).
//
// Every call runs under the model's edit guard (reads under its read guard). None of the edits
// returns an undo state: experience is given only once the server confirmed what earned it.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/ids/skills/skill_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/skills/skill.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SkillsExperience;
struct UserSkillsData;

class ISpSkillsWrapperReadonly {
 public:
  virtual ~ISpSkillsWrapperReadonly() = default;

  // A skill's experience or level changed. Handlers subscribe through the read-only face, hence
  // mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SkillsWrapper.OnChanged"};

  // The skills in list order; empty without the skills part.
  virtual std::span<const std::shared_ptr<Skill>> All() const = 0;
  // The skill with the id; the first skill of exactly that level; null when there is none.
  std::shared_ptr<Skill> One(int32_t id) const;
  std::shared_ptr<Skill> One(SkillTypeId typeId) const;
  // As One; LogicException (code 0) "Skill with id '{0}' was not found." or "Skill of type
  // '{0}' was not found." when there is none.
  std::shared_ptr<Skill> Required(int32_t id) const;
  std::shared_ptr<Skill> Required(SkillTypeId typeId) const;
  // The first skill whose level repairs the category; LogicException (code 0) "Skill to repair
  // '{0}' was not found." (the category's name) when none does. Skills whose level has no row
  // are passed over.
  virtual std::shared_ptr<Skill> Repairing(InventoryItemCategory category) const = 0;
};

class SpSkillsWrapper final : public UserGameplayWrapper, public virtual ISpSkillsWrapperReadonly {
 public:
  using GainCallback = std::function<void(const SkillsExperience&)>;

  // The player's model does not hand this wrapper the user id: UserId() is 0.
  SpSkillsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, /*userId=*/0, std::move(gameData)) {}

  // The player's data part of the skills, read at each call; null when absent.
  UserSkillsData* Data() const;

  std::span<const std::shared_ptr<Skill>> All() const override;
  std::shared_ptr<Skill> Repairing(InventoryItemCategory category) const override;

  // Gives the skill the part's NextId (which then grows by one), appends it and queues
  // OnChanged. InvalidOperationException without the skills part, or when a skill already holds
  // that id (the server's counter fell behind its list); nothing changes then.
  void Add(const std::shared_ptr<Skill>& skill) const;
  // Removes the record and queues OnChanged; nothing for a record the list does not hold.
  void Remove(const Skill& skill) const;
  // Replaces the skill by a new record of its next level (new id, experience 0) and returns it.
  // LogicException of code 0 "Skill type '{0}' was not found." when the skill's level or its
  // next level has no row; InvalidOperationException for a last level.
  std::shared_ptr<Skill> Upgrade(const std::shared_ptr<Skill>& skill) const;
  // Adds experience level by level: each level takes what it lacks of its Experience and a
  // completed level upgrades the skill; at the last level (also where the chain is broken) the
  // rest goes to the hero, with the hero's experience effect. One SkillLevelUppedNotification
  // with the final record when the level rose; OnChanged is queued. Returns the final record.
  // LogicException "Skill type '{0}' was not found." when the skill's level has no row.
  std::shared_ptr<Skill> Gain(std::shared_ptr<Skill> skill, double experience) const;
  // Every skill (on a copy of the list) whose level is a level of the id's chain gains the
  // experience.
  void Gain(SkillTypeId id, double experience) const;
  // Calls the callback once per skill, on a copy of the list.
  void Gain(const GainCallback& callback) const;
};

}  // namespace game
