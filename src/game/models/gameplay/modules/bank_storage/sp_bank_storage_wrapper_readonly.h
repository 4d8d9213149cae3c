#pragma once

// What readers of the model see of the player's bank storage: the stored goods, the purchased
// offers and the closed reward chests, with their lookups.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class BankItemApplier;
class IGameplayModelReadonly;
struct BankItem;
struct PurchasedOffer;
struct RewardChest;
struct UserBankStorageData;

class SpBankStorageWrapperReadonly : public UserGameplayWrapper {
 public:
  // Queued after a change of the storage. Handlers subscribe through the read-only face, hence
  // mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"BankStorageWrapper.OnChanged"};

  // The record's bank part, read at every use (a merge may replace it); null when absent.
  UserBankStorageData* Bank() const;
  bool Visited() const;
  // The entry list when present, else the per-type map's entries.
  std::vector<std::shared_ptr<BankItem>> Items() const;
  // Empty when there is no list.
  std::vector<std::shared_ptr<game::RewardChest>> RewardChests() const;
  std::vector<std::shared_ptr<game::PurchasedOffer>> PurchasedOffers() const;

  // The stored good of the type: in the entry-list form the first entry of the type, else the
  // per-type map's entry; null when there is none.
  std::shared_ptr<BankItem> Item(BankItemTypeId typeId) const;
  // The entry-list form's first entry with the id; null when none, and always in the per-type
  // form.
  std::shared_ptr<BankItem> Item(int32_t id) const;
  // As Item, or LogicException (code 0) "Bank item '{0}' was not found." with the type's name.
  std::shared_ptr<BankItem> RequiredItem(BankItemTypeId typeId) const;
  // As Item, or LogicException (code 0) "Couldn't find bank item with [ {0} ] id.".
  std::shared_ptr<BankItem> RequiredItem(int32_t id) const;
  // The found entry's Count; 0 when none.
  int32_t CountOf(BankItemTypeId typeId) const;
  int32_t CountOf(int32_t id) const;
  // The first purchased offer with the id; null when none.
  std::shared_ptr<game::PurchasedOffer> PurchasedOffer(int64_t id) const;
  // As PurchasedOffer, or LogicException (Bank_PurchasedOfferNotFound, 200) "User doesn't have
  // purchased offer with id '{0}'.".
  std::shared_ptr<game::PurchasedOffer> RequiredPurchasedOffer(int64_t id) const;
  // The first chest with the id; null when none.
  std::shared_ptr<game::RewardChest> RewardChest(int32_t id) const;

  // The appliers, in the order they apply; validation asks the appropriate ones.
  virtual std::vector<const BankItemApplier*> Appliers() const = 0;

 protected:
  using UserGameplayWrapper::UserGameplayWrapper;
};

}  // namespace game
