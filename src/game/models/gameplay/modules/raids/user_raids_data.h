#pragma once

// The player's data part of the raids (UserRaidsData, a part of UserGameData). Its module adds the
// other members and their merge; until then any members a reply carries beside these are skipped
// when read.

#include <cstdint>
#include <memory>

#include "json/record.h"

namespace game {

class SpUserWrapper;

// The player's own running raid. Its module adds the damage figures and the stolen items' price.
struct OutcomeRaid final {
  int32_t Id = 0;
  int64_t DefenderId = 0;  // the raided user

  int32_t CalcHash() const;

  JSON_RECORD(OutcomeRaid, JF(Id, "i"), JF(DefenderId, "a"));
};

// The report of a raid on the player. Its module adds the stolen items, the destroyed objects
// and the damaged spawners.
struct RaidBattleReport final {
  int32_t AttackerId = 0;

  JSON_RECORD(RaidBattleReport, JF(AttackerId, "i"));
};

struct UserRaidsData final {
  std::shared_ptr<OutcomeRaid> Outcome;  // while the player's own raid runs
  // The unread report of the last raid on the player. Not hashed until the module hashes its
  // other members in their order.
  std::shared_ptr<RaidBattleReport> Report;

  // Takes the server copy's members (records by reference).
  void Update(SpUserWrapper& user, UserRaidsData& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserRaidsData, JF(Outcome, "o"), JF(Report, "b"));
};

}  // namespace game
