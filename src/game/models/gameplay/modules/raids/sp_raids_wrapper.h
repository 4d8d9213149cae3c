#pragma once

// The player's raid state, writable: PvP switched on and off, the own raid started, ended and
// dropped, the arrival at the target, the report read, and the timed parts (attacks coming back,
// cooldowns running out) that the raid events of the normalization apply.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

struct StaticRaidsData;

class SpRaidsWrapper : public SpRaidsWrapperReadonly {
 public:
  SpRaidsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : SpRaidsWrapperReadonly(model, userId, std::move(gameData)) {}

  using SpRaidsWrapperReadonly::Orders;
  using SpRaidsWrapperReadonly::StolenItems;
  SpRaidsOrdersWrapper& Orders() noexcept { return WritableOrders(); }
  SpStolenItemsWrapper& StolenItems() noexcept { return WritableStolenItems(); }

  using SpRaidsWrapperReadonly::CanBeDisabledAt;
  // InvalidOperationException without a raid part.
  void SetCanBeDisabledAt(std::optional<base::DateTime> value);

  // Each returns the undo state of exactly its change; InvalidOperationException without a raid
  // part.
  // PvP on, CanBeDisabledAt absent.
  [[nodiscard]] UndoStatePtr<IGameplayModel> EnablePvp();
  [[nodiscard]] UndoStatePtr<IGameplayModel> EnablePvp(
      std::optional<base::DateTime> canBeDisabledAt);
  // PvP off; CanBeDisabledAt stays.
  [[nodiscard]] UndoStatePtr<IGameplayModel> DisablePvp();
  // The own raid on the defender under NextRaidId (whose increase is not undone); the player's
  // protection is cleared, and PvP is switched on until now + DisableTimeout when it was off.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Raid(int64_t defenderId, base::DateTime now);

  // The hero's arrival at the raided scene: the hero's object is made at the out-of-scene
  // player place, the hero enters the scene and mounts the first transport standing there. The
  // map's state error when the hero does not stand on the map, the scenes' Required when the
  // scene is not the player's. No undo: it runs when the journey's time has come.
  void Arrive();
  // Clears the report; the undo state puts it back. Nothing without a report.
  [[nodiscard]] UndoStatePtr<IGameplayModel> ReadReport();

  // The end of the player's raid at `now`: the hero leaves the PvP scene (when there is one) for
  // the map, the defender's cooldown runs until now + PerUserTimeout, the raid's end time and the
  // raid go, and OnChanged is queued. Without a running raid no cooldown is set.
  void FinishRaid(base::DateTime now);
  // Drops the own raid without a cooldown; no event.
  void ResetRaid();
  // One attack more, up to AttacksLimit; nothing without a positive limit.
  void IncrementAttacksLeft();
  // The next attack comes back AttacksLeftRefreshTime ÷ AttacksLimit after `from`, rounded to
  // whole milliseconds; without a positive limit the restore time is cleared.
  void ScheduleAttackRestore(base::DateTime from);
  // Removes the user's cooldown; nothing when there is none.
  void RemoveCooldown(int64_t userId);

 private:
  std::shared_ptr<UserRaidsData> RaidsPart() const;
  UserRaidsData& RequiredRaids() const;
  const StaticRaidsData* StaticRaids() const;
};

}  // namespace game
