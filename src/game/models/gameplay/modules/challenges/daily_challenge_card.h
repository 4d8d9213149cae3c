#pragma once

// The old daily challenges: a row of cards of a few challenges each, opened one after another.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct DailyChallengeCard final {
  int32_t Id = 0;  // 1: the first card the player ever had
  bool IsOpened = false;
  std::optional<base::DateTime> WillBeAvailableAt;  // UTC; none when no time applies
  std::vector<std::shared_ptr<Challenge>> Challenges;

  bool IsFirstEver() const noexcept { return Id == 1; }
  bool IsClosed() const noexcept { return !IsOpened && !WillBeAvailableAt; }

  // Copies the id, the flag and the time; the challenges merge by position over the common length,
  // the server's extra ones are appended and held ones past its length are dropped.
  void Update(SpUserWrapper& user, DailyChallengeCard& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(DailyChallengeCard, JF(Id, "i"), JF(IsOpened, "o"), JF(WillBeAvailableAt, "t"),
                   JF(Challenges, "c"));
};

struct OldUserDailyChallengesData final {
  int32_t Revision = 0;           // the server's counter of the card sequence
  bool IsPredefinedMode = false;  // the server's flag
  std::vector<std::shared_ptr<DailyChallengeCard>> Cards;  // in display order

  // Copies the server's counter and flag; the cards merge by position as a card's challenges do.
  void Update(SpUserWrapper& user, OldUserDailyChallengesData& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(OldUserDailyChallengesData, JF(Revision, "r"), JF(IsPredefinedMode, "i"),
                   JF(Cards, "c"));
};

}  // namespace game
