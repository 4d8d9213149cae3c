/*
 * Changes the bank part of the player's record: the goods, the purchased offers and the reward
 * chests. Apply hands stored goods to appliers and Give passes goods to givers; both lists are
 * built by the constructor and searched by the good's static row. A prize claim takes one static
 * data, checks the whole prize against it, gives the contents and then adds the report if asked.
 * The check must come first because a claim keeps no undo. Apply, Add and Remove of goods return
 * an undo state instead, which the caller has to keep.
 */
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/ads/ads_reward.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"
#include "game/models/gameplay/modules/ads/static_ads_data.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_appliers.h"
#include "game/models/gameplay/modules/bank_storage/static_bank_data.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/reports/reports_wrapper.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

// The root record's bank part at the moment of use; InvalidOperationException when it is gone.
UserBankStorageData& BankPartOf(const std::shared_ptr<UserGameData>& root) {
  if (!root || !root->BankStorageData) {
    throw base::InvalidOperationException("The player's data has no bank storage.");
  }
  return *root->BankStorageData;
}

}  // namespace

// The refresh service is optional, so _autoRefresh may be empty and is tested before use. The
// order of the givers matters, since Giver stops at the first match; appliers are all tried.
SpBankStorageWrapper::SpBankStorageWrapper(IGameplayModel& model, int64_t userId,
                                           std::shared_ptr<UserGameData> gameData)
    : SpBankStorageWrapperReadonly(model, userId, std::move(gameData)),
      _autoRefresh(ServiceHandle(), /*required=*/false) {
  _givers.push_back(std::make_unique<ResourcesBankItemGiver>(model));
  _givers.push_back(std::make_unique<InventoryBankItemGiver>(model));
  _givers.push_back(std::make_unique<EffectBankItemGiver>(model));
  _appliers.push_back(std::make_unique<InventoryBankItemApplier>(model));
}

// Defined here because the header only declares BankItemApplier, and destroying the unique_ptrs
// needs the complete type.
SpBankStorageWrapper::~SpBankStorageWrapper() = default;

// The pointers are borrowed: the wrapper keeps ownership, so they must not be used after it is
// gone.
std::vector<const BankItemApplier*> SpBankStorageWrapper::Appliers() const {
  std::vector<const BankItemApplier*> appliers;
  for (const auto& applier : _appliers) appliers.push_back(applier.get());
  return appliers;
}

UndoStatePtr<IGameplayModel> SpBankStorageWrapper::Apply(BankItemTypeId typeId) {
  // Without static data or a row the type stays null, every applier is skipped and the call ends
  // in the exception below.
  const std::shared_ptr<const BankItemType> type =
      Static ? BankItemTypeIdExtensions::AsType(typeId, *Static) : nullptr;
  UndoStatePtr<IGameplayModel> undo;
  bool applied = false;
  for (const auto& applier : _appliers) {
    if (!type || !applier->IsAppropriateFor(*type)) continue;
    // This form passes the type with id 0, while the form by id passes a null type with the
    // entry's id; that is how the applier learns which entry is meant.
    UndoState::SaveTo(applier->Apply(BankItemApplierState{type, 0}), undo);
    applied = true;
  }
  if (!applied) {
    throw core::LogicException("Cannot apply bank item of type '{0}': no appliers were found.",
                               typeId);
  }
  return undo;
}

UndoStatePtr<IGameplayModel> SpBankStorageWrapper::Apply(int32_t id) {
  const UserBankStorageData* bank = Bank();
  if (!bank || !bank->NewBankItems) return UndoState::EmptyGameplay();
  const std::shared_ptr<BankItem> entry = RequiredItem(id);
  const std::shared_ptr<const BankItemType> type = Static ? entry->Type(*Static) : nullptr;
  UndoStatePtr<IGameplayModel> undo;
  bool applied = false;
  for (const auto& applier : _appliers) {
    if (!type || !applier->IsAppropriateFor(*type)) continue;
    UndoState::SaveTo(applier->Apply(BankItemApplierState{nullptr, id}), undo);
    applied = true;
  }
  if (!applied) {
    throw base::InvalidOperationException("Cannot apply bank item with id '" + std::to_string(id) +
                                          "': no appliers were found.");
  }
  return undo;
}

BankItemGiver& SpBankStorageWrapper::Giver(const BankItemType& type) const {
  for (const auto& giver : _givers) {
    if (giver->IsApplicable(type)) return *giver;
  }
  throw core::LogicException("Giver for '{0}' was not found.", type.Id);
}

PrizeClaimResult SpBankStorageWrapper::Give(const BankItemType& type, int32_t count) {
  return Giver(type).Give(BankItemGiverState{type, count});
}

PrizeClaimResult SpBankStorageWrapper::Give(BankItemTypeId id, int32_t count) {
  const std::shared_ptr<const BankItemType> type =
      Static ? BankItemTypeIdExtensions::AsType(id, *Static) : nullptr;
  // Thrown here because Giver needs a row to ask about; the message is the same as when no giver
  // matches.
  if (!type) throw core::LogicException("Giver for '{0}' was not found.", id);
  return Give(*type, count);
}

UserBankStorageData& SpBankStorageWrapper::EnsureBank() {
  // The reference is to the wrapper's own record, so a part made here is stored in the player's
  // data and later reads find it.
  const std::shared_ptr<UserGameData>& root = GameData();
  if (!root) throw base::InvalidOperationException("The bank storage has no player's data.");
  if (!root->BankStorageData) root->BankStorageData = std::make_shared<UserBankStorageData>();
  return *root->BankStorageData;
}

UndoStatePtr<IGameplayModel> SpBankStorageWrapper::Add(
    BankItemTypeId id, int32_t count, std::optional<double> durabilityCoefficient) {
  UserBankStorageData& bank = EnsureBank();
  // One form decides reads and additions alike: the entry list when present (a server copy may
  // hold both), else the per-type map; with neither, the entry list is made.
  const bool perType = !bank.NewBankItems && bank.Items;

  std::shared_ptr<BankItem> entry;
  if (perType) {
    // A null stored under the good counts as missing and is replaced by a new entry.
    if (!bank.Items->TryGetValue(id, entry) || !entry) {
      entry = std::make_shared<BankItem>();
      entry->TypeId = id;
      bank.Items->Set(id, entry);
    }
  } else {
    if (!bank.NewBankItems) {
      bank.NewBankItems.emplace();
      bank.NewBankItemsChanged();
    }
    // With a coefficient the lookup is skipped, so such an addition gets an entry of its own even
    // when the good is already stored. For example, with NextBankItemId 7 the new entry takes id 7
    // and the counter becomes 8.
    if (!durabilityCoefficient) entry = Item(id);
    if (!entry) {
      entry = std::make_shared<BankItem>();
      entry->Id = bank.NextBankItemId;
      entry->TypeId = id;
      entry->DurabilityCoefficient = durabilityCoefficient;
      // The counter only grows; past the 32-bit range it wraps as the server's does.
      bank.NextBankItemId = static_cast<int32_t>(static_cast<uint32_t>(bank.NextBankItemId) + 1u);
      bank.NewBankItems->push_back(entry);
      // The data is told of each change to the list: here after an append, and through
      // NewBankItemsChanged when the list is made or an entry is taken out or put back.
      bank.NewBankItemAppended();
    }
  }
  // Adding as unsigned makes an overflow wrap instead of being undefined: 2147483647 plus 1 gives
  // -2147483648. Prize claims never get that far, as EnsureCanBeGiven refuses such a sum
  // beforehand.
  entry->Count =
      static_cast<int32_t>(static_cast<uint32_t>(entry->Count) + static_cast<uint32_t>(count));
  // The undo takes the count back through Remove: by good in the per-type form, by the entry's id
  // in the entry-list form. The wrapper is found through the model at undo time.
  if (perType) {
    // The closure keeps only the good and the count. It does nothing when the model has no bank
    // storage by then, and drops the undo state Remove returns, since the undo itself is not
    // undone.
    return UndoState::Gameplay([id, count](IGameplayModel& model) {
      if (SpBankStorageWrapper* wrapper = model.User().BankStorage()) {
        (void)wrapper->Remove(id, count);
      }
    });
  }
  // The id is copied out so that the closure holds a number and not the entry; the undo looks the
  // entry up again.
  const int32_t entryId = entry->Id;
  return UndoState::Gameplay([entryId, count](IGameplayModel& model) {
    if (SpBankStorageWrapper* wrapper = model.User().BankStorage()) {
      (void)wrapper->Remove(entryId, count);
    }
  });
}

UndoStatePtr<IGameplayModel> SpBankStorageWrapper::Remove(const std::shared_ptr<BankItem>& item,
                                                          int32_t count) {
  if (!item) throw base::ArgumentNullException("item");
  // A copy of the pointer, not a reference: the closures below capture it and so keep the record
  // alive for as long as the undo state exists. The call after it is made for its check, so that a
  // missing bank part throws before the count is touched.
  const std::shared_ptr<UserGameData> root = GameData();
  BankPartOf(root);
  // The count changes at once, and the test below reads the new value. From 5, taking 3 leaves 2
  // and the entry stays; taking 5 leaves 0 and the entry is dropped as well.
  UndoStatePtr<IGameplayModel> undo =
      Undo::Change([item]() -> int32_t& { return item->Count; }, -count);
  if (item->Count >= 1) return undo;
  UserBankStorageData& bank = BankPartOf(root);
  if (bank.NewBankItems) {
    // The search compares pointers, so an entry that is not in the list has its count changed but
    // removes nothing, not even an entry with equal contents.
    if (std::find(bank.NewBankItems->begin(), bank.NewBankItems->end(), item) !=
        bank.NewBankItems->end()) {
      UndoState::SaveTo(Undo::Remove<std::shared_ptr<BankItem>>(
                            item,
                            [root]() -> std::vector<std::shared_ptr<BankItem>>& {
                              // Asked for the removal and for its undo's insertion, each
                              // right before the list changes.
                              UserBankStorageData& part = BankPartOf(root);
                              part.NewBankItemsChanged();
                              return *part.NewBankItems;
                            }),
                        undo);
    }
  } else if (bank.Items) {
    std::shared_ptr<BankItem> held;
    // The key alone is not enough: the map may hold another entry for this good, which must stay.
    if (bank.Items->TryGetValue(item->TypeId, held) && held == item) {
      UndoState::SaveTo(
          Undo::Remove<BankItemTypeId, std::shared_ptr<BankItem>>(
              item->TypeId,
              [root]() -> UserBankStorageData::ItemMap& { return *BankPartOf(root).Items; }),
          undo);
    }
  }
  return undo;
}

UndoStatePtr<IGameplayModel> SpBankStorageWrapper::Remove(BankItemTypeId typeId, int32_t count) {
  return Remove(RequiredItem(typeId), count);
}

UndoStatePtr<IGameplayModel> SpBankStorageWrapper::Remove(int32_t id, int32_t count) {
  return Remove(RequiredItem(id), count);
}

void SpBankStorageWrapper::Add(std::shared_ptr<game::PurchasedOffer> offer) {
  if (!offer) throw base::ArgumentNullException("offer");
  UserBankStorageData& bank = EnsureBank();
  // Overwrites any id the offer came with. The object is shared, so the caller sees the new number
  // too: after a last id of 4 the offer gets 5.
  offer->Id = ++bank.LastPurchasedOfferId;
  if (!bank.PurchasedOffers) bank.PurchasedOffers.emplace();
  bank.PurchasedOffers->push_back(std::move(offer));
  OnChanged.Enqueue();
}

void SpBankStorageWrapper::Remove(const game::PurchasedOffer& offer) {
  UserBankStorageData* bank = Bank();
  if (bank && bank->PurchasedOffers) {
    // Only addresses are compared, so another object with the same Id stays, and the reference is
    // not read while the list drops its pointer.
    std::erase_if(*bank->PurchasedOffers,
                  [&offer](const auto& held) { return held.get() == &offer; });
  }
  // Queued even when nothing was removed.
  OnChanged.Enqueue();
}

void SpBankStorageWrapper::Add(std::shared_ptr<game::RewardChest> chest) {
  if (!chest) throw base::ArgumentNullException("chest");
  UserBankStorageData& bank = EnsureBank();
  // Chests are counted apart from offers, so a chest and an offer may have the same number.
  chest->Id = ++bank.LastChestId;
  if (!bank.Chests) bank.Chests.emplace();
  bank.Chests->push_back(std::move(chest));
}

void SpBankStorageWrapper::Remove(const game::RewardChest& chest) {
  UserBankStorageData* bank = Bank();
  if (!bank || !bank->Chests) return;
  std::erase_if(*bank->Chests, [&chest](const auto& held) { return held.get() == &chest; });
}

// Makes the bank part when the player has none yet, so that the visit is recorded.
void SpBankStorageWrapper::Visit() { EnsureBank().Visited = true; }

namespace {

// Shared by the check and the ad reward claims, so a missing row is reported with the same error
// code in both.
core::LogicException PrizeRowMissing(const std::string& name) {
  return core::LogicException(
      static_cast<int32_t>(ErrorCodes::Generic_InvalidStaticDataReloginRequired),
      "Cannot give prize: '" + name + "' was not found in static data.");
}

}  // namespace

void SpBankStorageWrapper::EnsureCanBeGiven(
    const std::vector<std::shared_ptr<game::Prize>>& prizes) {
  std::vector<const game::Prize*> parts;
  parts.reserve(prizes.size());
  for (const auto& prize : prizes) parts.push_back(prize.get());
  // Held in a local so that the static data stays alive while the check uses the raw pointer. When
  // it is null, any prize entry is refused as having no row, and only an empty prize passes.
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  EnsureCanBeGiven(parts, data.get());
}

// Walks the parts in order and keeps a running sum for each good, so parts that fit alone but not
// together are refused. With 2147483000 stored and two parts of 400, the first gives 2147483400
// and passes; the second gives 2147483800, above 2147483647, and throws. Null parts are skipped.
// Nothing is given here, so a refusal leaves the storage as it was.
void SpBankStorageWrapper::EnsureCanBeGiven(const std::vector<const game::Prize*>& prizes,
                                            const StaticData* data) {
  try {
    // What the parts add to each good, summed in 64 bits over the parts.
    base::Dictionary<BankItemTypeId, int64_t> added;
    // An upper bound on the different goods, as one found in two parts is counted twice; it sizes
    // the dictionary once.
    size_t goods = 0;
    for (const game::Prize* prize : prizes) {
      if (prize && prize->Items) goods += prize->Items->size();
    }
    added.reserve(goods);
    for (const game::Prize* prize : prizes) {
      if (!prize) continue;
      if (prize->Items) {
        for (const auto& [id, count] : *prize->Items) {
          if (!data || !data->Bank || !data->Bank->Item(id)) {
            throw PrizeRowMissing(ToString(id));
          }
          // Starts the sum at 0 only for a good not met before; a sum begun by an earlier part is
          // kept.
          added.TryAdd(id, 0);
          int64_t& sum = added[id];
          sum += count;
          // The sign is tested on the entry itself, because a negative count could hide inside a
          // sum that still fits.
          if (count < 0 || !CheckedConvert<int32_t>(CountOf(id) + sum)) {
            ThrowPrizeCountOutOfRange(count, ToString(id));
          }
        }
      }
      if (prize->Chests) {
        for (const auto& [id, count] : *prize->Chests) {
          if (!data || !data->UserRewardChests || !data->UserRewardChests->Find(id)) {
            throw PrizeRowMissing(ToString(id));
          }
          // Each chest is made by one pass of a loop, so the count is bounded: 10000 passes and
          // 10001 is refused. The bound is for one entry and is not summed over the parts.
          if (count < 0 || count > kMaxLoopedPrizeCount) {
            ThrowPrizeCountOutOfRange(count, ToString(id));
          }
        }
      }
      if (prize->Ads) {
        for (const auto& [id, count] : *prize->Ads) {
          if (!data || !data->Ads || !data->Ads->Reward(id)) throw PrizeRowMissing(ToString(id));
          // The same bound as for chests, since ad rewards are also made one at a time.
          if (count < 0 || count > kMaxLoopedPrizeCount) {
            ThrowPrizeCountOutOfRange(count, ToString(id));
          }
        }
      }
    }
  } catch (const core::LogicException&) {
    // The server's copy holds what was claimed: only a full refresh brings it.
    if (_autoRefresh) _autoRefresh->SetForceRefreshRequired(true);
    // Rethrows the same exception, so the caller still gets the original code and message.
    throw;
  }
}

// Relies on the caller having checked the prize against the same `data`. Ad rewards are left out,
// because the two kinds of claim add them differently. Chests add nothing to the result, so only
// the item givers' results are merged.
PrizeClaimResult SpBankStorageWrapper::GiveItemsAndChests(const game::Prize& prize,
                                                          const StaticData* data) {
  // The rows of one static data for the whole prize, as Give(id, count) would find them; the
  // givers read their further rows there too.
  PrizeClaimResult result = PrizeClaimResult::Empty();
  if (prize.Items) {
    for (const auto& [id, count] : *prize.Items) {
      const std::shared_ptr<const BankItemType> type =
          data && data->Bank ? data->Bank->Item(id) : nullptr;
      if (!type) throw core::LogicException("Giver for '{0}' was not found.", id);
      PrizeClaimResultExtensions::SaveTo(Giver(*type).Give(BankItemGiverState{*type, count, data}),
                                         result);
    }
  }
  if (prize.Chests) {
    for (const auto& [id, count] : *prize.Chests) {
      if (!data || !data->UserRewardChests) {
        throw core::LogicException(
            0, "Couldn't find " + ToString(id) + " reward chest in static data.");
      }
      (void)Give(*data->UserRewardChests->Get(id), count);
    }
  }
  return result;
}

void SpBankStorageWrapper::AddClaimedReport(const std::shared_ptr<Report>& report) {
  ReportsWrapper* reports = User().Reports();
  if (!reports) throw base::InvalidOperationException("The player's model has no reports.");
  reports->Add(report);
}

// Makes no check of its own: callers run EnsureCanBeGiven first and pass the same static data,
// which must outlive the call.
std::shared_ptr<PrizeClaimResult> SpBankStorageWrapper::GiveChecked(const game::Prize& prize,
                                                                    const StaticData* data) {
  auto result = std::make_shared<PrizeClaimResult>(GiveItemsAndChests(prize, data));
  if (prize.Ads) {
    for (const auto& [id, count] : *prize.Ads) {
      // The check found every row in `data`.
      const std::shared_ptr<const AdsRewardType> type =
          data && data->Ads ? data->Ads->Reward(id) : nullptr;
      if (!type) throw PrizeRowMissing(ToString(id));
      PrizeClaimResultExtensions::SaveTo(Give(*type, count), *result);
    }
  }
  return result;
}

std::shared_ptr<PrizeClaimResult> SpBankStorageWrapper::Give(
    const std::shared_ptr<game::Prize>& prize, bool report) {
  if (!prize) throw base::ArgumentNullException("prize");
  // One static data serves both the check and the giving, so a row found by the first is there for
  // the second.
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  EnsureCanBeGiven({prize.get()}, data.get());
  auto result = GiveChecked(*prize, data.get());
  // The report gets the same result object that is returned, not a copy.
  if (report) AddClaimedReport(Report::Claimed(prize, result));
  return result;
}

void SpBankStorageWrapper::Give(const std::shared_ptr<game::Prize>& prize,
                                const std::shared_ptr<PrizeClaimResult>& result, bool report) {
  if (!prize) throw base::ArgumentNullException("prize");
  // The copy without ad rewards is only for the check: the ad rewards come ready in the result, so
  // their rows need not exist in static data. The full prize is still what gets given and
  // reported.
  game::Prize withoutAds = *prize;
  withoutAds.Ads.reset();
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  EnsureCanBeGiven({&withoutAds}, data.get());
  (void)GiveItemsAndChests(*prize, data.get());
  // A null result, or one without ad rewards, needs no ads state; null entries in the list are
  // skipped.
  if (result && result->AdsRewards) {
    SpAdsWrapper* ads = User().Ads();
    if (!ads) throw base::InvalidOperationException("The player's model has no ads state.");
    for (const auto& reward : *result->AdsRewards) {
      if (reward) ads->Add(reward);
    }
  }
  if (report) AddClaimedReport(Report::Claimed(prize, result));
}

std::shared_ptr<UnitedPrizeClaimResult> SpBankStorageWrapper::Give(
    const std::shared_ptr<UnitedPrize>& prize, bool report) {
  if (!prize) throw base::ArgumentNullException("prize");
  // Both parts are checked together, against one static data, before either is given. Each
  // part's own check would pass then (giving the primary part raises a stored count by at most
  // what the joint check added for it), so the parts are given without it.
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  EnsureCanBeGiven({prize->Primary.get(), prize->Secondary.get()}, data.get());
  // Starts from an empty result, and a missing part leaves its side as it is. With both parts
  // missing nothing is given, yet a requested report is still added.
  auto result = std::make_shared<UnitedPrizeClaimResult>(UnitedPrizeClaimResult::Empty());
  if (prize->Primary) result->Primary = GiveChecked(*prize->Primary, data.get());
  if (prize->Secondary) result->Secondary = GiveChecked(*prize->Secondary, data.get());
  if (report) AddClaimedReport(Report::Claimed(prize, result));
  return result;
}

// Every pass makes a new chest, and Add numbers it: with LastChestId 7, a count of 3 gives ids 8,
// 9 and 10. A count of 0 or less makes none.
PrizeClaimResult SpBankStorageWrapper::Give(const RewardChestType& type, int32_t count) {
  for (int32_t made = 0; made < count; ++made) {
    Add(type.AsNewChest());
  }
  return PrizeClaimResult::Empty();
}

PrizeClaimResult SpBankStorageWrapper::Give(RewardChestTypeId id, int32_t count) {
  if (!Static) {
    throw core::LogicException(0,
                               "Couldn't find " + ToString(id) + " reward chest in static data.");
  }
  return Give(*RewardChestTypeIdExtensions::AsType(id, *Static), count);
}

PrizeClaimResult SpBankStorageWrapper::Give(const AdsRewardType& type, int32_t count) {
  SpAdsWrapper* ads = User().Ads();
  if (!ads) throw base::InvalidOperationException("The player's model has no ads state.");
  PrizeClaimResult result = PrizeClaimResult::Empty();
  // Read once before the loop, so all rewards of one call are made with the same time.
  const base::DateTime now = User().GameData().NormalizationTime();
  for (int32_t made = 0; made < count; ++made) {
    std::shared_ptr<AdsReward> reward = type.New(now);
    // The ads state gets the reward first, so the object listed in the result already has its
    // number. The pointer is moved only in the second step because the first still needs it.
    ads->Add(reward);
    result.Ads(std::move(reward));
  }
  return result;
}

PrizeClaimResult SpBankStorageWrapper::Give(AdsRewardTypeId id, int32_t count) {
  const std::shared_ptr<const AdsRewardType> type = Static ? AsType(id, *Static) : nullptr;
  if (!type) throw PrizeRowMissing(ToString(id));
  return Give(*type, count);
}

}  // namespace game
