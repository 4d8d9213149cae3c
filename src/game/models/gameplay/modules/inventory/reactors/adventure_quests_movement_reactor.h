#pragma once

// The rules of a quest giver's storage while the player is in a scene: each slot takes only the
// item its quest asks for at that place (the items of the quest type's tasks, in task order, one
// slot each) up to the asked count, and nothing leaves the giver's slots by a move.

#include <cstdint>
#include <optional>

#include "core/app/services.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/inventory/mover/movement_reactor.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class IGameplayModel;
struct SceneObject;

class AdventureQuestsMovementReactor final : public IMovementReactor {
 public:
  explicit AdventureQuestsMovementReactor(IGameplayModel& model) : _model(model) {}

  // Code 0 "Couldn't move [ {type} | {count} ] to [ {index} ] slot: " followed by what the slot
  // expects, or by "from quest giver slots." for a move out of a giver into anything but the
  // player's own container.
  void Validate(const MoveRoute& route, int32_t count, base::DateTime now) const override;
  void Moving(const MoveRoute& /*route*/, int32_t /*count*/) override {}
  void Moved(const MoveRoute& /*route*/, int32_t /*count*/) override {}

  // The item that the giver's quest asks for in the slot at `index` of the giver's storage;
  // nothing when the quest's list ends before it. The giver's quest in the current scene and the
  // quest's type are required (LogicException of code 0).
  std::optional<AdventureQuestTaskType::Item> RequiredItem(const SceneObject& giver,
                                                           int32_t index) const;

 private:
  IGameplayModel& _model;
  core::Dep<IStaticDataService> _static = core::Pull<IStaticDataService>();
};

}  // namespace game
