#include "game/models/gameplay/modules/raids/user_raids_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/updatable.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::IncomeRaid);
JSON_RECORD_DEFINE(game::OutcomeRaid);
JSON_RECORD_DEFINE(game::RaidBattleReport);
JSON_RECORD_DEFINE(game::RaidTargets);
JSON_RECORD_DEFINE(game::UserRaidsData);

namespace game {

std::string ToString(RaidTargets::Category category) {
  switch (category) {
    case RaidTargets::Category::Skull1:
      return "Skull1";
    case RaidTargets::Category::Skull2:
      return "Skull2";
    case RaidTargets::Category::Skull3:
      return "Skull3";
  }
  return std::to_string(static_cast<int32_t>(category));
}

int32_t IncomeRaid::CalcHash() const {
  return core::Hash::Of(AttackerId).With(Damage).With(StolenItemsPrice);
}

int32_t OutcomeRaid::CalcHash() const {
  return core::Hash::Of(Id).With(DefenderId).With(Damage).With(StolenItemsPrice);
}

int32_t RaidBattleReport::StolenItem::CalcHash() const {
  return core::Hash::Of(TypeId).With(Count);
}

int32_t RaidBattleReport::DestroyedObject::CalcHash() const {
  return core::Hash::Of(TypeId).With(Count);
}

int32_t RaidBattleReport::DamagedSpawner::CalcHash() const {
  return core::Hash::Of(TypeId).With(Destroyed);
}

int32_t RaidBattleReport::CalcHash() const {
  return core::Hash::Of(AttackerId).With(StolenItems).With(DestroyedObjects).With(DamagedSpawners);
}

void UserRaidsData::Update(SpUserWrapper& user, UserRaidsData& other) {
  NextRaidId = other.NextRaidId;
  NextOrderId = other.NextOrderId;
  Orders = std::move(other.Orders);
  Income = std::move(other.Income);
  Outcome = std::move(other.Outcome);
  Report = std::move(other.Report);
  LastAttackerId = other.LastAttackerId;
  RaidWillBeFinishedAt = other.RaidWillBeFinishedAt;
  CanBeAttackedAt = other.CanBeAttackedAt;
  Enabled = other.Enabled;
  CanBeDisabledAt = other.CanBeDisabledAt;
  CooldownsByUserId = std::move(other.CooldownsByUserId);
  AttacksLeft = other.AttacksLeft;
  AttacksLeftWillBeRestoredAt = other.AttacksLeftWillBeRestoredAt;
  UpdatableExtensions::Update(user, StolenItems, std::move(other.StolenItems));
  // The targets change only when the whole part is replaced.
}

int32_t UserRaidsData::CalcHash() const {
  return core::Hash::Of(NextOrderId)
      .With(NextRaidId)
      .With(Orders)
      .With(CooldownsByUserId)
      .With(StolenItems)
      .With(Enabled)
      .With(Income)
      .With(Outcome)
      .With(Report)
      .With(LastAttackerId)
      .With(CanBeAttackedAt)
      .With(CanBeDisabledAt)
      .With(AttacksLeft)
      .With(AttacksLeftWillBeRestoredAt)
      .With(RaidWillBeFinishedAt);
}

}  // namespace game
