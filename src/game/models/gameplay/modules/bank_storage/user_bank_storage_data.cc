#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"

#include <utility>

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
  UpdatableExtensions::UpdateAll(
      user, PurchasedOffers, std::move(other.PurchasedOffers),
      UpdatableExtensions::Comparer<PurchasedOffer>(
          [](const PurchasedOffer& a, const PurchasedOffer& b) { return a.Id == b.Id; }));
  UpdatableExtensions::UpdateAll(user, Items, std::move(other.Items));
  UpdatableExtensions::UpdateAll(
      user, NewBankItems, std::move(other.NewBankItems),
      UpdatableExtensions::Comparer<BankItem>(
          [](const BankItem& a, const BankItem& b) { return a.Id == b.Id; }));
  UpdatableExtensions::UpdateAll(
      user, Chests, std::move(other.Chests),
      UpdatableExtensions::Comparer<RewardChest>(
          [](const RewardChest& a, const RewardChest& b) { return a.Id == b.Id; }));
  if (auto* bank = user.BankStorage()) bank->OnChanged.Enqueue();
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
