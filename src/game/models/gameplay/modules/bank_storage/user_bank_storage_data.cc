#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/updatable.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserBankStorageData);

namespace game {

void BankItem::Update(SpUserWrapper& /*user*/, BankItem& other) {
  Id = other.Id;
  TypeId = other.TypeId;
  Count = other.Count;
  DurabilityCoefficient = other.DurabilityCoefficient;
}

int32_t BankItem::CalcHash() const {
  return core::Hash::Of(TypeId).With(Id).With(Count).With(DurabilityCoefficient);
}

void UserBankStorageData::Update(SpUserWrapper& user, UserBankStorageData& other) {
  NextBankItemId = other.NextBankItemId;
  UpdatableExtensions::UpdateAll(
      user, NewBankItems, std::move(other.NewBankItems),
      UpdatableExtensions::Comparer<BankItem>(
          [](const BankItem& a, const BankItem& b) { return a.Id == b.Id; }));
  UpdatableExtensions::UpdateAll(user, Items, std::move(other.Items));
}

int32_t UserBankStorageData::CalcHash() const {
  return core::Hash::Of(NextBankItemId).With(NewBankItems).With(Items);
}

}  // namespace game
