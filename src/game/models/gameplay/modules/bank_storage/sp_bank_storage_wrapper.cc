#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"

#include <algorithm>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"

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

}  // namespace

std::shared_ptr<BankItem> SpBankStorageWrapper::Item(BankItemTypeId typeId) const {
  const auto& data = GameData();
  const UserBankStorageData* bank = data ? data->BankStorageData.get() : nullptr;
  if (!bank) return nullptr;
  if (bank->NewBankItems) {
    for (const auto& entry : *bank->NewBankItems) {
      if (entry && entry->TypeId == typeId) return entry;
    }
    return nullptr;
  }
  std::shared_ptr<BankItem> entry;
  if (bank->Items) bank->Items->TryGetValue(typeId, entry);
  return entry;
}

UndoStatePtr<IGameplayModel> SpBankStorageWrapper::Add(
    BankItemTypeId id, int32_t count, std::optional<double> durabilityCoefficient) {
  const std::shared_ptr<UserGameData>& root = GameData();
  if (!root) throw base::InvalidOperationException("The bank storage has no player's data.");
  if (!root->BankStorageData) root->BankStorageData = std::make_shared<UserBankStorageData>();
  UserBankStorageData& bank = *root->BankStorageData;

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

}  // namespace game
