#pragma once

// The player's bank storage: the goods bought or won and not yet taken, the purchased offers and
// the closed reward chests, and the only place they change.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/app/services.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_givers.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper_readonly.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class BankItemApplier;
class IAutoRefresh;
struct AdsRewardType;
struct Report;
struct RewardChestType;
struct StaticData;

class SpBankStorageWrapper : public SpBankStorageWrapperReadonly {
 public:
  // Builds the givers (currency, inventory, effect, in this order) and the appliers (inventory).
  SpBankStorageWrapper(IGameplayModel& model, int64_t userId,
                       std::shared_ptr<UserGameData> gameData);
  ~SpBankStorageWrapper() override;

  // The first giver that applies to the good; LogicException (code 0) "Giver for '{0}' was not
  // found." when none does.
  BankItemGiver& Giver(const BankItemType& type) const;
  // The chosen giver gives `count` of the good. Queues nothing of its own: the account, the
  // effects and the crafting queue their changes, and the caller queues the bank's.
  PrizeClaimResult Give(const BankItemType& type, int32_t count);
  // Give of the good's static row; a good without one has no giver.
  PrizeClaimResult Give(BankItemTypeId id, int32_t count);

  // Claims. They run while a confirmed answer is applied and keep no undo record. Before anything
  // is given the whole prize is checked: every id names a static row (else LogicException
  // Generic_InvalidStaticDataReloginRequired "Cannot give prize: '{0}' was not found in static
  // data."), no count is negative, chest and ad reward counts are at most kMaxLoopedPrizeCount and
  // a good added to its stored count still fits an int (else LogicException
  // Generic_ValueIsOutOfRange "Cannot give prize: count {0} of '{1}' is out of range."); a refused
  // prize asks the model for a full refresh.
  //
  // Items (each good through its giver), then chests, then ad rewards, each map in its own order;
  // with `report` a prize-claimed report holding the prize and the result is added.
  std::shared_ptr<PrizeClaimResult> Give(const std::shared_ptr<game::Prize>& prize, bool report);
  // The check Give makes of one prize, made of several together (their counts summed), before
  // any of them is given; a refused list asks for a full refresh. Gives nothing.
  void EnsureCanBeGiven(const std::vector<std::shared_ptr<game::Prize>>& prizes);
  // For an answer that carries the claim result: items and chests as above (their results
  // dropped), then the result's ad rewards are added as they are, renumbered.
  void Give(const std::shared_ptr<game::Prize>& prize,
            const std::shared_ptr<PrizeClaimResult>& result, bool report);
  // Primary, then Secondary, each without a report; with `report` one report for the whole.
  std::shared_ptr<UnitedPrizeClaimResult> Give(const std::shared_ptr<UnitedPrize>& prize,
                                               bool report);
  // `count` new chests of the type, numbered by the storage; an empty result.
  PrizeClaimResult Give(const RewardChestType& type, int32_t count);
  PrizeClaimResult Give(RewardChestTypeId id, int32_t count);
  // `count` new pending ad rewards of the type at the player's normalization time, numbered by
  // the ads state and listed in the result.
  PrizeClaimResult Give(const AdsRewardType& type, int32_t count);
  PrizeClaimResult Give(AdsRewardTypeId id, int32_t count);

  // The largest chest or ad reward count one prize entry may carry.
  static constexpr int32_t kMaxLoopedPrizeCount = 10000;

  std::vector<const BankItemApplier*> Appliers() const override;
  // Every appropriate applier, in list order, applies the stored entry of the good; their undo
  // states are joined in that order. LogicException (code 0) "Cannot apply bank item of type
  // '{0}': no appliers were found." when none is appropriate (or the good has no row).
  [[nodiscard]] UndoStatePtr<IGameplayModel> Apply(BankItemTypeId typeId);
  // As the form by good, for the entry with the id (RequiredItem). The per-type form has no entry
  // ids: nothing happens and the empty undo state is returned. InvalidOperationException "Cannot
  // apply bank item with id '{0}': no appliers were found." when none is appropriate.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Apply(int32_t id);

  // Adds `count` of the good, in the form the reads take: the entry list when present (also beside
  // a map), else the map. The per-type form adds to the type's entry, made when missing, and drops
  // the coefficient. The entry-list form adds to the first entry of the type when no coefficient
  // is given, else appends an entry under NextBankItemId (which grows). A player's data without
  // the part, or with neither form, gets an entry list. The undo
  // is Remove(id, count) in the per-type form and Remove(entry id, count) in the entry-list form.
  // Raises nothing: callers raise the change.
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
  // The check of the whole prize (its parts together) against `data`, the static data the claim
  // reads its rows from, before anything is given; a refused prize asks for a full refresh.
  void EnsureCanBeGiven(const std::vector<const game::Prize*>& prizes, const StaticData* data);
  // Items and chests of a checked prize, their rows read from `data`; the item givers' results
  // merged.
  PrizeClaimResult GiveItemsAndChests(const game::Prize& prize, const StaticData* data);
  // Items, chests and ad rewards of a checked prize, without a report.
  std::shared_ptr<PrizeClaimResult> GiveChecked(const game::Prize& prize, const StaticData* data);
  void AddClaimedReport(const std::shared_ptr<Report>& report);

  // Pulled by the constructor.
  core::Dep<IAutoRefresh> _autoRefresh;

  std::vector<std::unique_ptr<BankItemGiver>> _givers;
  std::vector<std::unique_ptr<BankItemApplier>> _appliers;
};

}  // namespace game
