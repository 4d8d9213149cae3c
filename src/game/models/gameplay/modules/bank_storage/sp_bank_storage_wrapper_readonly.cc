/*
 * Answers every question about the stored goods, offers and chests from the record that Bank()
 * fetches anew for each call, keeping no copy here. A missing record or list gives an empty
 * result, null or 0, and only the Required lookups turn that into an exception. Goods exist in two
 * forms, and the entry list wins whenever it is present. The returned lists are copies, but their
 * pointers share the stored entries.
 */
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper_readonly.h"

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/protocol/error_codes.h"

namespace game {

UserBankStorageData* SpBankStorageWrapperReadonly::Bank() const {
  const auto& data = GameData();
  return data ? data->BankStorageData.get() : nullptr;
}

bool SpBankStorageWrapperReadonly::Visited() const {
  const UserBankStorageData* bank = Bank();
  return bank && bank->Visited;
}

std::vector<std::shared_ptr<BankItem>> SpBankStorageWrapperReadonly::Items() const {
  const UserBankStorageData* bank = Bank();
  if (!bank) return {};
  // Presence decides, not size: a list that is present but empty gives no goods, even if the
  // per-type map has entries.
  if (bank->NewBankItems) return *bank->NewBankItems;
  std::vector<std::shared_ptr<BankItem>> items;
  if (bank->Items) {
    for (const auto& [typeId, entry] : *bank->Items) items.push_back(entry);
  }
  return items;
}

std::vector<std::shared_ptr<RewardChest>> SpBankStorageWrapperReadonly::RewardChests() const {
  const UserBankStorageData* bank = Bank();
  if (!bank || !bank->Chests) return {};
  return *bank->Chests;
}

std::vector<std::shared_ptr<PurchasedOffer>> SpBankStorageWrapperReadonly::PurchasedOffers() const {
  const UserBankStorageData* bank = Bank();
  if (!bank || !bank->PurchasedOffers) return {};
  return *bank->PurchasedOffers;
}

std::shared_ptr<BankItem> SpBankStorageWrapperReadonly::Item(BankItemTypeId typeId) const {
  const UserBankStorageData* bank = Bank();
  if (!bank) return nullptr;
  // The same choice of form as in Items(), so a type missing from a present list is not searched
  // for in the map. RequiredItem and CountOf by type inherit this rule.
  if (bank->NewBankItems) return bank->FirstNewBankItem(typeId);
  std::shared_ptr<BankItem> entry;
  if (bank->Items) bank->Items->TryGetValue(typeId, entry);
  return entry;
}

// Searches the entry list only. In the per-type form CountOf(id) is therefore 0 and
// RequiredItem(id) throws, even for goods that Item(typeId) finds.
std::shared_ptr<BankItem> SpBankStorageWrapperReadonly::Item(int32_t id) const {
  const UserBankStorageData* bank = Bank();
  return bank ? bank->FirstNewBankItem(id) : nullptr;
}

std::shared_ptr<BankItem> SpBankStorageWrapperReadonly::RequiredItem(BankItemTypeId typeId) const {
  auto entry = Item(typeId);
  if (!entry) throw core::LogicException("Bank item '{0}' was not found.", typeId);
  return entry;
}

std::shared_ptr<BankItem> SpBankStorageWrapperReadonly::RequiredItem(int32_t id) const {
  auto entry = Item(id);
  if (!entry) throw core::LogicException("Couldn't find bank item with [ {0} ] id.", id);
  return entry;
}

int32_t SpBankStorageWrapperReadonly::CountOf(BankItemTypeId typeId) const {
  const auto entry = Item(typeId);
  return entry ? entry->Count : 0;
}

int32_t SpBankStorageWrapperReadonly::CountOf(int32_t id) const {
  const auto entry = Item(id);
  return entry ? entry->Count : 0;
}

std::shared_ptr<PurchasedOffer> SpBankStorageWrapperReadonly::PurchasedOffer(int64_t id) const {
  const UserBankStorageData* bank = Bank();
  if (!bank || !bank->PurchasedOffers) return nullptr;
  for (const auto& offer : *bank->PurchasedOffers) {
    // The list may hold null elements, so each is checked before its Id is read.
    if (offer && offer->Id == id) return offer;
  }
  return nullptr;
}

std::shared_ptr<PurchasedOffer> SpBankStorageWrapperReadonly::RequiredPurchasedOffer(
    int64_t id) const {
  auto offer = PurchasedOffer(id);
  if (!offer) {
    // Carries its own error code, unlike the item lookups above, so a caller can tell this failure
    // apart by code.
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Bank_PurchasedOfferNotFound),
                               "User doesn't have purchased offer with id '{0}'.", id);
  }
  return offer;
}

std::shared_ptr<RewardChest> SpBankStorageWrapperReadonly::RewardChest(int32_t id) const {
  const UserBankStorageData* bank = Bank();
  if (!bank || !bank->Chests) return nullptr;
  for (const auto& chest : *bank->Chests) {
    if (chest && chest->Id == id) return chest;
  }
  return nullptr;
}

}  // namespace game
