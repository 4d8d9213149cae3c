/*
 * Merges a server copy into the player's raid part, detects whether that changed anything, and
 * picks the next timed raid event. Update compares CalcHash before and after the merge, and the
 * hashes of the nested records serve that comparison, so a field left out of them can change
 * without OnChanged being queued. GetNextEvent only chooses and builds an event from the stored
 * times; it does not alter the raid part.
 */
#include "game/models/gameplay/modules/raids/user_raids_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/raids/events/n_event_attacks_left_restored.h"
#include "game/models/gameplay/modules/raids/events/n_event_cooldown_reset.h"
#include "game/models/gameplay/modules/raids/events/n_event_pvp_chest_opened.h"
#include "game/models/gameplay/modules/raids/events/n_event_raid_finish.h"
#include "game/models/gameplay/modules/raids/events/n_event_stolen_item_expired.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

// These stand outside the namespace and name their types in full. The records nested in the report
// and the targets use JSON_RECORD in the header and have no line here.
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
  // Reached for a number outside the enum: 7 gives "7". With no default case in the switch,
  // compilers can warn when a new category is not handled.
  return std::to_string(static_cast<int32_t>(category));
}

// Damage takes part so that Update can notice when the figures arrive for a raid already known.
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

// Moves members out of other, so the caller must not read it afterwards, and it must not be this
// same object.
void UserRaidsData::Update(SpUserWrapper& user, UserRaidsData& other) {
  // Must be taken before the first assignment, as the old values are overwritten or moved over and
  // cannot be hashed later.
  const int32_t before = CalcHash();
  NextRaidId = other.NextRaidId;
  NextOrderId = other.NextOrderId;
  Orders = std::move(other.Orders);
  // Replaces the pointer and does not write into the old record, so whoever still holds the
  // previous raid sees it unchanged.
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
  // The raid screens follow the part by the wrapper's event: a merge that changed it queues it.
  if (CalcHash() == before) return;
  // A user without a raids wrapper still gets the merged data, only without the event.
  if (SpRaidsWrapper* raids = user.Raids()) raids->OnChanged.Enqueue();
}

// Covers the same members that Update merges. A member added to one belongs in the other too, or
// its change will go unnoticed.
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

// Sources are offered one after another against a falling bound. For time 100, a chest order due
// at 90 is taken and the bound becomes 90; an attack restore due at 95 is then refused; a cooldown
// ending at 90 equals the bound and replaces the order. The order of the blocks therefore decides
// ties.
std::unique_ptr<INEvent<IGameplayModel>> UserRaidsData::GetNextEvent(IGameplayModel& model,
                                                                     base::DateTime time) {
  base::DateTime bound = time;
  std::unique_ptr<INEvent<IGameplayModel>> next;
  // At or before the bound: the candidate wins and lowers the bound, so a later one of the same
  // time takes its place.
  const auto offer = [&](base::DateTime due, const auto& make) {
    if (due > bound) return;
    bound = due;
    // The event is built only once its time is accepted, and the assignment destroys the candidate
    // it replaces.
    next = make();
  };
  if (Orders) {
    for (const auto& order : *Orders) {
      if (!order) continue;
      offer(order->WillBeCompletedAt, [&] {
        return std::make_unique<NEventPvpChestOpened>(order->WillBeCompletedAt, order);
      });
    }
  }
  if (AttacksLeftWillBeRestoredAt) {
    offer(*AttacksLeftWillBeRestoredAt, [&] {
      return std::make_unique<NEventAttacksLeftRestored>(*AttacksLeftWillBeRestoredAt);
    });
  }
  if (CooldownsByUserId) {
    for (const auto& [userId, until] : *CooldownsByUserId) {
      // Copied into plain locals because C++17 lambdas cannot capture structured bindings.
      const auto cooledUser = userId;
      const auto cooledAt = until;
      offer(cooledAt, [&] { return std::make_unique<NEventCooldownReset>(cooledAt, cooledUser); });
    }
  }
  if (RaidWillBeFinishedAt) {
    const SpUserHeroWrapper* hero = model.User().Hero();
    // With a dead or missing hero the raid's end is held back even when overdue, while the other
    // sources are still offered.
    if (hero && hero->IsAlive()) {
      offer(*RaidWillBeFinishedAt,
            [&] { return std::make_unique<NEventRaidFinish>(*RaidWillBeFinishedAt); });
    }
  }
  if (StolenItems && StolenItems->All) {
    std::shared_ptr<StolenItemInfo> first;
    for (const auto& item : *StolenItems->All) {
      // The strict comparison keeps the earlier entry among equals: expiries 30, 20, 20 choose the
      // second item. Only that one is offered, so ties within this list go the opposite way from
      // ties between offers.
      if (item && (!first || item->WillBeExpiredAt < first->WillBeExpiredAt)) first = item;
    }
    if (first) {
      offer(first->WillBeExpiredAt, [&] {
        return std::make_unique<NEventStolenItemExpired>(first->WillBeExpiredAt, first);
      });
    }
  }
  return next;
}

}  // namespace game
