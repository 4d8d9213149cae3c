#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/undo.h"

namespace game {
namespace {

// Takes `count` back out of the entry and drops it from the form it is in when less than 1 is
// left; the part is found through the root record, which a merge never replaces.
void TakeBankEntryBack(const std::shared_ptr<UserGameData>& root,
                       const std::shared_ptr<BankItem>& entry, int32_t count) {
  entry->Count =
      static_cast<int32_t>(static_cast<uint32_t>(entry->Count) - static_cast<uint32_t>(count));
  if (entry->Count >= 1 || !root || !root->BankStorageData) return;
  UserBankStorageData& bank = *root->BankStorageData;
  if (bank.NewBankItems) {
    std::erase(*bank.NewBankItems, entry);
  } else if (bank.Items) {
    std::shared_ptr<BankItem> held;
    if (bank.Items->TryGetValue(entry->TypeId, held) && held == entry) {
      bank.Items->Remove(entry->TypeId);
    }
  }
}

// The root record's bank part at the moment of use; InvalidOperationException when it is gone.
UserBankStorageData& BankPartOf(const std::shared_ptr<UserGameData>& root) {
  if (!root || !root->BankStorageData) {
    throw base::InvalidOperationException("The player's data has no bank storage.");
  }
  return *root->BankStorageData;
}

}  // namespace

SpBankStorageWrapper::SpBankStorageWrapper(IGameplayModel& model, int64_t userId,
                                           std::shared_ptr<UserGameData> gameData)
    : SpBankStorageWrapperReadonly(model, userId, std::move(gameData)) {
  _givers.push_back(std::make_unique<ResourcesBankItemGiver>(model));
  _givers.push_back(std::make_unique<InventoryBankItemGiver>(model));
  _givers.push_back(std::make_unique<EffectBankItemGiver>(model));
  _appliers.push_back(std::make_unique<InventoryBankItemApplier>(model));
}

std::vector<const BankItemApplier*> SpBankStorageWrapper::Appliers() const {
  std::vector<const BankItemApplier*> appliers;
  for (const auto& applier : _appliers) appliers.push_back(applier.get());
  return appliers;
}

UndoStatePtr<IGameplayModel> SpBankStorageWrapper::Apply(BankItemTypeId typeId) {
  const std::shared_ptr<const BankItemType> type =
      Static ? BankItemTypeIdExtensions::AsType(typeId, *Static) : nullptr;
  UndoStatePtr<IGameplayModel> undo;
  bool applied = false;
  for (const auto& applier : _appliers) {
    if (!type || !applier->IsAppropriateFor(*type)) continue;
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
  if (!type) throw core::LogicException("Giver for '{0}' was not found.", id);
  return Give(*type, count);
}

UserBankStorageData& SpBankStorageWrapper::EnsureBank() {
  const std::shared_ptr<UserGameData>& root = GameData();
  if (!root) throw base::InvalidOperationException("The bank storage has no player's data.");
  if (!root->BankStorageData) root->BankStorageData = std::make_shared<UserBankStorageData>();
  return *root->BankStorageData;
}

UndoStatePtr<IGameplayModel> SpBankStorageWrapper::Add(
    BankItemTypeId id, int32_t count, std::optional<double> durabilityCoefficient) {
  UserBankStorageData& bank = EnsureBank();
  const std::shared_ptr<UserGameData>& root = GameData();

  std::shared_ptr<BankItem> entry;
  if (bank.Items) {
    if (!bank.Items->TryGetValue(id, entry) || !entry) {
      entry = std::make_shared<BankItem>();
      entry->TypeId = id;
      bank.Items->Set(id, entry);
    }
  } else {
    if (!bank.NewBankItems) bank.NewBankItems.emplace();
    if (!durabilityCoefficient) entry = Item(id);
    if (!entry) {
      entry = std::make_shared<BankItem>();
      entry->Id = bank.NextBankItemId;
      entry->TypeId = id;
      entry->DurabilityCoefficient = durabilityCoefficient;
      // The counter only grows; past the 32-bit range it wraps as the server's does.
      bank.NextBankItemId = static_cast<int32_t>(static_cast<uint32_t>(bank.NextBankItemId) + 1u);
      bank.NewBankItems->push_back(entry);
    }
  }
  entry->Count =
      static_cast<int32_t>(static_cast<uint32_t>(entry->Count) + static_cast<uint32_t>(count));
  return UndoState::Gameplay(
      [root, entry, count](IGameplayModel&) { TakeBankEntryBack(root, entry, count); });
}

UndoStatePtr<IGameplayModel> SpBankStorageWrapper::Remove(const std::shared_ptr<BankItem>& item,
                                                          int32_t count) {
  if (!item) throw base::ArgumentNullException("item");
  const std::shared_ptr<UserGameData> root = GameData();
  BankPartOf(root);
  UndoStatePtr<IGameplayModel> undo =
      Undo::Change([item]() -> int32_t& { return item->Count; }, -count);
  if (item->Count >= 1) return undo;
  UserBankStorageData& bank = BankPartOf(root);
  if (bank.NewBankItems) {
    if (std::find(bank.NewBankItems->begin(), bank.NewBankItems->end(), item) !=
        bank.NewBankItems->end()) {
      UndoState::SaveTo(Undo::Remove<std::shared_ptr<BankItem>>(
                            item,
                            [root]() -> std::vector<std::shared_ptr<BankItem>>& {
                              return *BankPartOf(root).NewBankItems;
                            }),
                        undo);
    }
  } else if (bank.Items) {
    std::shared_ptr<BankItem> held;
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
  offer->Id = ++bank.LastPurchasedOfferId;
  if (!bank.PurchasedOffers) bank.PurchasedOffers.emplace();
  bank.PurchasedOffers->push_back(std::move(offer));
  OnChanged.Enqueue();
}

void SpBankStorageWrapper::Remove(const game::PurchasedOffer& offer) {
  UserBankStorageData* bank = Bank();
  if (bank && bank->PurchasedOffers) {
    std::erase_if(*bank->PurchasedOffers,
                  [&offer](const auto& held) { return held.get() == &offer; });
  }
  OnChanged.Enqueue();
}

void SpBankStorageWrapper::Add(std::shared_ptr<game::RewardChest> chest) {
  if (!chest) throw base::ArgumentNullException("chest");
  UserBankStorageData& bank = EnsureBank();
  chest->Id = ++bank.LastChestId;
  if (!bank.Chests) bank.Chests.emplace();
  bank.Chests->push_back(std::move(chest));
}

void SpBankStorageWrapper::Remove(const game::RewardChest& chest) {
  UserBankStorageData* bank = Bank();
  if (!bank || !bank->Chests) return;
  std::erase_if(*bank->Chests, [&chest](const auto& held) { return held.get() == &chest; });
}

void SpBankStorageWrapper::Visit() { EnsureBank().Visited = true; }

}  // namespace game
