#pragma once

// What readers of the model see of the player's raid state: PvP on or off, the attacks left, the
// raid on the player and the player's own, the unread report, the targets and the cooldowns, with
// the checks the raid commands run. Every read goes through the player's data record, so a merge
// or a full update that replaces the raid part is seen at once.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/raids/sp_raids_orders_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_stolen_items_wrapper.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class IGameplayModelReadonly;

class SpRaidsWrapperReadonly : public UserGameplayWrapper {
 public:
  // The raid part changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SpRaidsWrapper.OnChanged"};

  // The player's raid part; null when the player's data has none.
  UserRaidsData* Raids() const;

  const ISpStolenItemsWrapperReadonly& StolenItems() const noexcept { return *_stolenItems; }
  const ISpRaidsOrdersWrapperReadonly& Orders() const noexcept { return *_orders; }

  std::optional<int64_t> LastAttackerId() const;
  // The attacker of the raid on the player; absent without one.
  std::optional<int64_t> IncomeAttackerId() const;
  int32_t AttacksLeft() const;
  bool Enabled() const;
  bool IsUnderRaid() const;
  // Under a raid whose damage figures are set.
  bool IsUnderFinishedRaid() const;
  bool IsRaiding() const;
  std::shared_ptr<const IncomeRaid> Income() const;
  std::shared_ptr<const RaidBattleReport> Report() const;
  std::shared_ptr<const OutcomeRaid> Outcome() const;
  std::optional<base::DateTime> CanBeAttackedAt() const;
  std::optional<base::DateTime> CanBeDisabledAt() const;
  std::optional<base::DateTime> AttacksLeftWillBeRestoredAt() const;
  std::optional<base::DateTime> RaidWillBeFinishedAt() const;
  // When the server offers new targets; absent without targets.
  std::optional<base::DateTime> TargetsWillBeRefreshedAt() const;

  // The user ids of the first target item of the category; LogicException (code 0) naming the
  // categories present when there is none.
  std::vector<int64_t> Targets(RaidTargets::Category of) const;
  // The user ids of every target item, in list order; empty without targets.
  std::vector<int64_t> Targets() const;
  // The stored cooldown end for the user; absent without one.
  std::optional<base::DateTime> CanAttackAt(int64_t userId) const;

  // Each throws LogicException (code 0) when it fails.
  void EnsurePvpEnabled() const;
  void EnsurePvpDisabled() const;
  void EnsureIsUnderRaid() const;
  void EnsureIsRaiding() const;
  // The message carries the raid as JSON.
  void EnsureIsNotUnderRaid() const;
  void EnsureIsNotRaiding() const;
  // A stored entry counts, whether or not its time has passed.
  void EnsureHasNoCooldown(int64_t userId) const;

 protected:
  // Builds and registers the stolen-items and the orders parts as children.
  SpRaidsWrapperReadonly(IGameplayModel& model, int64_t userId,
                         std::shared_ptr<UserGameData> gameData);

  SpStolenItemsWrapper& WritableStolenItems() const noexcept { return *_stolenItems; }
  SpRaidsOrdersWrapper& WritableOrders() const noexcept { return *_orders; }

 private:
  std::shared_ptr<SpStolenItemsWrapper> _stolenItems;
  std::shared_ptr<SpRaidsOrdersWrapper> _orders;
};

}  // namespace game
