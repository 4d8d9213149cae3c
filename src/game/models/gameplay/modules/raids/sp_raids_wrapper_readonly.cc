/*
 * Turns the raid part of the player's data into plain answers and into guards that throw. Raids()
 * is the single way in: the getters start there, the guards build on the getters, and a player
 * without a raid part reads as PvP off, no raids and zero attacks. No raid state is cached in the
 * wrapper, so two calls can differ if the record changes between them. Stolen items and orders are
 * handled by two child wrappers that the constructor builds over the same record.
 */
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"

#include <string>
#include <utility>

#include "core/models/collections/extensions.h"
#include "core/models/network/logic_exception.h"
#include "json/json_main.h"

namespace game {

// The base and the stolen-items child take copies of gameData, and the orders child takes it by
// move. This works because _stolenItems is declared before _orders in the class: members are
// initialised in declaration order, so with the two swapped the stolen-items child would be built
// from a null pointer.
SpRaidsWrapperReadonly::SpRaidsWrapperReadonly(IGameplayModel& model, int64_t userId,
                                               std::shared_ptr<UserGameData> gameData)
    : UserGameplayWrapper(model, userId, gameData),
      _stolenItems(Add(std::make_shared<SpStolenItemsWrapper>(model, userId, gameData))),
      _orders(Add(std::make_shared<SpRaidsOrdersWrapper>(model, userId, std::move(gameData)))) {}

// The pointer is borrowed from the record, so use it within the call and do not store it: it can
// dangle once the raid part is replaced. Null covers both a missing record and a record without a
// raid part.
UserRaidsData* SpRaidsWrapperReadonly::Raids() const {
  const auto& record = GameData();
  return record ? record->RaidsData.get() : nullptr;
}

std::optional<int64_t> SpRaidsWrapperReadonly::LastAttackerId() const {
  const UserRaidsData* raids = Raids();
  return raids ? raids->LastAttackerId : std::nullopt;
}

std::optional<int64_t> SpRaidsWrapperReadonly::IncomeAttackerId() const {
  const UserRaidsData* raids = Raids();
  if (!raids || !raids->Income) return std::nullopt;
  return raids->Income->AttackerId;
}

// Zero also stands for a missing raid part, so it does not prove that the attacks were used up.
int32_t SpRaidsWrapperReadonly::AttacksLeft() const {
  const UserRaidsData* raids = Raids();
  return raids ? raids->AttacksLeft : 0;
}

bool SpRaidsWrapperReadonly::Enabled() const {
  const UserRaidsData* raids = Raids();
  return raids && raids->Enabled;
}

bool SpRaidsWrapperReadonly::IsUnderRaid() const { return Income() != nullptr; }

bool SpRaidsWrapperReadonly::IsUnderFinishedRaid() const {
  const auto income = Income();
  // Only the presence of Damage is tested, not its content: an empty dictionary already counts as
  // finished.
  return income && income->Damage.has_value();
}

bool SpRaidsWrapperReadonly::IsRaiding() const { return Outcome() != nullptr; }

// Shares ownership, so a caller may keep the raid after a merge has put another one in the record;
// what it holds is then the old raid.
std::shared_ptr<const IncomeRaid> SpRaidsWrapperReadonly::Income() const {
  const UserRaidsData* raids = Raids();
  return raids ? raids->Income : nullptr;
}

std::shared_ptr<const RaidBattleReport> SpRaidsWrapperReadonly::Report() const {
  const UserRaidsData* raids = Raids();
  return raids ? raids->Report : nullptr;
}

std::shared_ptr<const OutcomeRaid> SpRaidsWrapperReadonly::Outcome() const {
  const UserRaidsData* raids = Raids();
  return raids ? raids->Outcome : nullptr;
}

std::optional<base::DateTime> SpRaidsWrapperReadonly::CanBeAttackedAt() const {
  const UserRaidsData* raids = Raids();
  return raids ? raids->CanBeAttackedAt : std::nullopt;
}

std::optional<base::DateTime> SpRaidsWrapperReadonly::CanBeDisabledAt() const {
  const UserRaidsData* raids = Raids();
  return raids ? raids->CanBeDisabledAt : std::nullopt;
}

std::optional<base::DateTime> SpRaidsWrapperReadonly::AttacksLeftWillBeRestoredAt() const {
  const UserRaidsData* raids = Raids();
  return raids ? raids->AttacksLeftWillBeRestoredAt : std::nullopt;
}

std::optional<base::DateTime> SpRaidsWrapperReadonly::RaidWillBeFinishedAt() const {
  const UserRaidsData* raids = Raids();
  return raids ? raids->RaidWillBeFinishedAt : std::nullopt;
}

std::optional<base::DateTime> SpRaidsWrapperReadonly::TargetsWillBeRefreshedAt() const {
  const UserRaidsData* raids = Raids();
  if (!raids || !raids->Targets) return std::nullopt;
  return raids->Targets->WillBeRefreshedAt;
}

std::vector<int64_t> SpRaidsWrapperReadonly::Targets(RaidTargets::Category of) const {
  const UserRaidsData* raids = Raids();
  std::vector<std::string> present;
  if (raids && raids->Targets && raids->Targets->Items) {
    for (const auto& item : *raids->Targets->Items) {
      // A category that is listed without user ids gives an empty list; only a category that is
      // not listed at all throws.
      if (item.Category == of) return item.UserIds.value_or(std::vector<int64_t>());
      // Collects the names passed over, for the message only. With Skull1 and Skull3 listed and
      // Skull2 asked for, both names are gathered before the throw; without any targets the list
      // is empty and the call still throws.
      present.push_back(ToString(item.Category));
    }
  }
  throw core::LogicException("Couldn't find item with [ {0} ] category: only {1} are presented.",
                             of, core::AsFormattedString(present));
}

// Unlike the overload by category, missing targets are no error here. Items without ids are
// skipped, and an id listed in two items appears twice.
std::vector<int64_t> SpRaidsWrapperReadonly::Targets() const {
  std::vector<int64_t> ids;
  const UserRaidsData* raids = Raids();
  if (!raids || !raids->Targets || !raids->Targets->Items) return ids;
  for (const auto& item : *raids->Targets->Items) {
    if (item.UserIds) ids.insert(ids.end(), item.UserIds->begin(), item.UserIds->end());
  }
  return ids;
}

std::optional<base::DateTime> SpRaidsWrapperReadonly::CanAttackAt(int64_t userId) const {
  const UserRaidsData* raids = Raids();
  if (!raids || !raids->CooldownsByUserId) return std::nullopt;
  const auto found = raids->CooldownsByUserId->find(userId);
  if (found == raids->CooldownsByUserId->end()) return std::nullopt;
  return found->second;
}

// A player without a raid part counts as disabled, so this throws for them while EnsurePvpDisabled
// passes.
void SpRaidsWrapperReadonly::EnsurePvpEnabled() const {
  if (!Enabled()) throw core::LogicException("Expected that pvp is enabled, but it's disabled.");
}

void SpRaidsWrapperReadonly::EnsurePvpDisabled() const {
  if (Enabled()) throw core::LogicException("Expected that pvp is disabled, but it's enabled.");
}

void SpRaidsWrapperReadonly::EnsureIsUnderRaid() const {
  if (!IsUnderRaid()) {
    throw core::LogicException("Expected that user is under raid, but got nothing.");
  }
}

void SpRaidsWrapperReadonly::EnsureIsRaiding() const {
  if (!IsRaiding()) throw core::LogicException("Expected that user is raiding, but got nothing.");
}

void SpRaidsWrapperReadonly::EnsureIsNotUnderRaid() const {
  // The condition holds its own shared pointer, so the raid tested is the one written into the
  // message.
  if (const auto income = Income()) {
    throw core::LogicException("Expected that user has no income raid, but got: \"{0}\".",
                               json::ToJsonStr(*income));
  }
}

void SpRaidsWrapperReadonly::EnsureIsNotRaiding() const {
  if (const auto outcome = Outcome()) {
    throw core::LogicException("Expected that has no outcome raid, but got: \"{0}\".",
                               json::ToJsonStr(*outcome));
  }
}

void SpRaidsWrapperReadonly::EnsureHasNoCooldown(int64_t userId) const {
  // The time is not compared with any clock, so the entry has to leave CooldownsByUserId before
  // this passes.
  if (const auto until = CanAttackAt(userId)) {
    throw core::LogicException("Expected that has no cooldown for [ {0} ] user, but got: \"{1}\".",
                               userId, *until);
  }
}

}  // namespace game
