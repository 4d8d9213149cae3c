#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"

#include <exception>
#include <utility>
#include <vector>

#include "core/models/guards/hash.h"
#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/bank_storage/events/n_event_purchased_offer_expired.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserBankStorageData);

namespace game {
namespace {

// The list merge of UpdatableExtensions::UpdateAll with records matched by Id, through an index
// of the incoming list instead of a search per record; the results are the same. An absent
// incoming list changes nothing and an absent held list takes it. Otherwise the held records are
// walked from the last to the first, each merged with the first incoming record of its id or
// dropped; then each incoming record whose id no held record has is appended, so a later
// duplicate of an id matches the record appended before it. The dropped records leave the list
// in one pass at the end of the walk, or where a throw from an Update stops it.
template <class T>
void MergeBankListById(SpUserWrapper& user, std::optional<std::vector<std::shared_ptr<T>>>& data,
                       std::optional<std::vector<std::shared_ptr<T>>> other) {
  if (!other) return;
  if (!data) {
    data = std::move(other);
    return;
  }
  std::vector<std::shared_ptr<T>>& held = *data;
  std::vector<std::shared_ptr<T>>& incoming = *other;
  FirstPositionTable firstOfId;
  firstOfId.Reset(incoming.size());
  for (size_t at = 0; at < incoming.size(); ++at) {
    if (incoming[at]) firstOfId.TryAdd(incoming[at]->Id, static_cast<uint32_t>(at));
  }
  // known[p]: a held record has the id whose first incoming occurrence is at p.
  std::vector<char> known(incoming.size(), 0);
  std::vector<char> dropped(held.size(), 0);
  const auto compact = [&] {
    size_t kept = 0;
    for (size_t at = 0; at < held.size(); ++at) {
      if (!dropped[at]) {
        if (kept != at) held[kept] = std::move(held[at]);
        ++kept;
      }
    }
    held.resize(kept);
  };
  try {
    for (size_t at = held.size(); at-- > 0;) {
      const std::shared_ptr<T> h = held[at];
      const uint32_t match = h ? firstOfId.Find(h->Id) : FirstPositionTable::kNone;
      if (match == FirstPositionTable::kNone) {
        dropped[at] = 1;
        continue;
      }
      h->Update(user, *incoming[match]);
      known[match] = 1;
    }
  } catch (...) {
    compact();
    throw;
  }
  compact();
  for (const std::shared_ptr<T>& i : incoming) {
    if (!i) continue;
    const uint32_t first = firstOfId.Find(i->Id);
    if (known[first]) continue;
    known[first] = 1;
    held.push_back(i);
  }
}

}  // namespace

std::shared_ptr<const BankItemType> BankItem::Type(const IStaticDataService& staticData) const {
  return BankItemTypeIdExtensions::AsType(TypeId, staticData);
}

std::shared_ptr<const RewardChestType> RewardChest::Type(
    const IStaticDataService& staticData) const {
  return RewardChestTypeIdExtensions::AsType(TypeId, staticData);
}

void BankItem::Update(SpUserWrapper& /*user*/, BankItem& other) {
  Id = other.Id;
  TypeId = other.TypeId;
  Count = other.Count;
  DurabilityCoefficient = other.DurabilityCoefficient;
}

int32_t BankItem::CalcHash() const {
  return core::Hash::Of(TypeId).With(Id).With(Count).With(DurabilityCoefficient);
}

void RewardChest::Update(SpUserWrapper& /*user*/, RewardChest& other) {
  Id = other.Id;
  TypeId = other.TypeId;
}

int32_t RewardChest::CalcHash() const { return core::Hash::Of(Id).With(TypeId); }

void UserBankStorageData::Update(SpUserWrapper& user, UserBankStorageData& other) {
  NextBankItemId = other.NextBankItemId;
  LastPurchasedOfferId = other.LastPurchasedOfferId;
  LastChestId = other.LastChestId;
  Visited = other.Visited;
  MergeBankListById(user, PurchasedOffers, std::move(other.PurchasedOffers));
  UpdatableExtensions::UpdateAll(user, Items, std::move(other.Items));
  // Before the merge, so that a throw from it leaves the index invalid as well.
  NewBankItemsChanged();
  MergeBankListById(user, NewBankItems, std::move(other.NewBankItems));
  if (NewBankItems) (void)FirstNewBankItem(int32_t{0});  // built here, not by the next reader
  MergeBankListById(user, Chests, std::move(other.Chests));
  if (auto* bank = user.BankStorage()) bank->OnChanged.Enqueue();
}

std::shared_ptr<BankItem> UserBankStorageData::FirstNewBankItem(BankItemTypeId typeId) const {
  return NewBankItems ? _newBankItemsIndex.FirstOfType(*NewBankItems, typeId) : nullptr;
}

std::shared_ptr<BankItem> UserBankStorageData::FirstNewBankItem(int32_t id) const {
  return NewBankItems ? _newBankItemsIndex.FirstWithId(*NewBankItems, id) : nullptr;
}

void UserBankStorageData::NewBankItemAppended() {
  if (NewBankItems) {
    _newBankItemsIndex.Appended(*NewBankItems);
  } else {
    _newBankItemsIndex.Invalidate();
  }
}

int32_t UserBankStorageData::CalcHash() const {
  return core::Hash::Of(NextBankItemId)
      .With(NewBankItems)
      .With(Items)
      .With(LastPurchasedOfferId)
      .With(Visited)
      .With(PurchasedOffers)
      .With(LastChestId)
      .With(Chests);
}

std::unique_ptr<INEvent<IGameplayModel>> UserBankStorageData::GetNextEvent(
    IGameplayModel& /*model*/, base::DateTime time) {
  if (!PurchasedOffers) return nullptr;
  std::shared_ptr<PurchasedOffer> earliest;
  for (const auto& offer : *PurchasedOffers) {
    if (!offer || !offer->Until || *offer->Until > time) continue;
    if (!earliest || *offer->Until < *earliest->Until) earliest = offer;
  }
  if (!earliest) return nullptr;
  const base::DateTime due = *earliest->Until;
  return std::make_unique<NEventPurchasedOfferExpired>(due, std::move(earliest));
}

}  // namespace game
