#pragma once

// The player's bank storage: the goods bought or won and not yet taken, the purchased offers and
// the closed reward chests, and the only place they change.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/bank_storage/bank_item_appliers.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_givers.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper_readonly.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class SpBankStorageWrapper : public SpBankStorageWrapperReadonly {
 public:
  // Builds the givers (currency, inventory, effect, in this order) and the appliers (inventory).
  SpBankStorageWrapper(IGameplayModel& model, int64_t userId,
                       std::shared_ptr<UserGameData> gameData);

  // The first giver that applies to the good; LogicException (code 0) "Giver for '{0}' was not
  // found." when none does.
  BankItemGiver& Giver(const BankItemType& type) const;
  // The chosen giver gives `count` of the good. Queues nothing of its own: the account, the
  // effects and the crafting queue their changes, and the caller queues the bank's.
  PrizeClaimResult Give(const BankItemType& type, int32_t count);
  // Give of the good's static row; a good without one has no giver.
  PrizeClaimResult Give(BankItemTypeId id, int32_t count);

  std::vector<const BankItemApplier*> Appliers() const override;
  // Every appropriate applier, in list order, applies the stored entry of the good; their undo
  // states are joined in that order. LogicException (code 0) "Cannot apply bank item of type
  // '{0}': no appliers were found." when none is appropriate (or the good has no row).
  [[nodiscard]] UndoStatePtr<IGameplayModel> Apply(BankItemTypeId typeId);
  // As the form by good, for the entry with the id (RequiredItem). The per-type form has no entry
  // ids: nothing happens and the empty undo state is returned. InvalidOperationException "Cannot
  // apply bank item with id '{0}': no appliers were found." when none is appropriate.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Apply(int32_t id);

  // Adds `count` of the good. The per-type form (the map is present) adds to the type's entry,
  // made when missing, and drops the coefficient. The entry-list form adds to the first entry of
  // the type when no coefficient is given, else appends an entry under NextBankItemId (which
  // grows). A player's data without the part, or with neither form, gets an entry list. The undo
  // takes the count back out of that entry and drops the entry when less than 1 is left. Raises
  // nothing: callers raise the change.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Add(BankItemTypeId id, int32_t count,
                                                 std::optional<double> durabilityCoefficient);
  // Takes `count` out of the entry and drops it from its form when less than 1 is left. The undo
  // puts the entry back, then restores its count. Raises nothing.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Remove(const std::shared_ptr<BankItem>& item,
                                                    int32_t count);
  // RequiredItem, then Remove of that entry.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Remove(BankItemTypeId typeId, int32_t count);
  [[nodiscard]] UndoStatePtr<IGameplayModel> Remove(int32_t id, int32_t count);

  // Numbers the offer LastPurchasedOfferId + 1 (kept as the new last id) and stores it, making
  // the list when absent; queues OnChanged.
  void Add(std::shared_ptr<game::PurchasedOffer> offer);
  // Takes the offer out when the list exists; queues OnChanged.
  void Remove(const game::PurchasedOffer& offer);
  // Numbers the chest LastChestId + 1 (kept as the new last id) and stores it, making the list
  // when absent. Raises nothing.
  void Add(std::shared_ptr<game::RewardChest> chest);
  // Takes the chest out when the list exists. Raises nothing.
  void Remove(const game::RewardChest& chest);
  // Marks the storage tab visited. Raises nothing: the visit's command queues OnChanged.
  void Visit();

 private:
  // The record's bank part, made when absent; InvalidOperationException without the record.
  UserBankStorageData& EnsureBank();

  std::vector<std::unique_ptr<BankItemGiver>> _givers;
  std::vector<std::unique_ptr<BankItemApplier>> _appliers;
};

}  // namespace game
