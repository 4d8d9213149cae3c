#pragma once

// The timed close of an adventure quest: the quest and its giver object leave the player's data.

#include <cstdint>
#include <string>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/n_event.h"

namespace game {

class NEventAdventureQuestClose final : public NEventBase<IGameplayModel> {
 public:
  NEventAdventureQuestClose(base::DateTime time, int32_t questId)
      : NEventBase(time), _questId(questId) {}

  int32_t QuestId() const noexcept { return _questId; }
  std::string ToJson() const override;

 protected:
  // Closes the quest (Required: a missing quest fails); a giver whose scene or object is gone
  // is skipped with a warning. Then the quests' OnChanged.
  void OnPostProcess(IGameplayModel& model, base::DateTime fromDate) override;

 private:
  const int32_t _questId;
};

}  // namespace game
