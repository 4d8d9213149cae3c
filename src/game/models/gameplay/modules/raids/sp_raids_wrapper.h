#pragma once

// The player's raids.

#include <cstdint>
#include <memory>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/modules/raids/raid_chest_open_order.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

struct InventoryItem;
struct OutcomeRaid;
struct RaidBattleReport;

// The items the player lost in a raid, held for the hospital.
class SpStolenItemsWrapper final {
 public:
  // Records the item and the count; a PvP chest item is not recorded. The raids part carries no
  // stolen items yet, so nothing is recorded: the empty undo state.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Add(const InventoryItem& /*item*/, int32_t /*count*/) {
    return UndoState::EmptyGameplay();
  }
};

class SpRaidsWrapper : public UserGameplayWrapper {
 public:
  SpRaidsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // The hero's arrival at the raided scene: the hero's object is made at the out-of-scene
  // player place, the hero enters the scene and mounts the first transport standing there. The
  // map's state error when the hero does not stand on the map, the scenes' Required when the
  // scene is not the player's. No undo: it runs when the journey's time has come.
  void Arrive();
  // The player's own running raid; null while there is none (or no raids part).
  std::shared_ptr<const OutcomeRaid> Outcome() const;
  // The unread report of the last raid on the player; null when there is none.
  std::shared_ptr<const RaidBattleReport> Report() const;
  // Clears the report; the undo state puts it back. Nothing without a report.
  [[nodiscard]] UndoStatePtr<IGameplayModel> ReadReport();
  // The chest-opening orders.
  SpRaidsOrdersWrapper& Orders() noexcept { return _orders; }
  SpStolenItemsWrapper& StolenItems() noexcept { return _stolenItems; }

  // The end of the player's raid at `now`: the hero leaves the PvP scene for the map and the PvP
  // scene is cleared. The cooldown against the raided player and the raid's end time and outcome
  // belong to the raids part, which carries none of them yet. Nothing without a PvP scene.
  void FinishRaid(base::DateTime now);
  // Clears the raid's outcome; the raids part carries none yet.
  void ResetRaid() {}

 private:
  SpRaidsOrdersWrapper _orders;
  SpStolenItemsWrapper _stolenItems;
};

}  // namespace game
