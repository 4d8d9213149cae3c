#pragma once

// The player's data part of the challenges (UserChallengesData, key "ch" of the player's data):
// the challenges of every category, the points toward the next chest and the position in the
// chest sequence, the one-time types received, the rerolls used and the old daily cards.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserChallengeChestsData final {
  int32_t Revision = 0;  // the current chest's index in its pool
  bool IsInitialMode = false;

  void Update(SpUserWrapper& user, UserChallengeChestsData& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserChallengeChestsData, JF(Revision, "r"), JF(IsInitialMode, "i"));
};

struct UserChallengesData final {
  int32_t NextId = 1;  // the next id of a challenge or a daily card
  int32_t Points = 0;  // collected and not yet spent on a chest
  std::optional<std::vector<std::shared_ptr<Challenge>>> All;  // every category, in display order
  std::shared_ptr<UserChallengeChestsData> Chests;
  std::vector<int32_t> ReceivedChallengeTypeIds;  // the one-time types ever received
  // Per ChallengeCategory value, how many challenges the player has received.
  base::Dictionary<int32_t, int32_t> ReceivedChallengesCountByCategory;
  int32_t Rerolls = 0;  // used since the server last reset the counter
  std::shared_ptr<OldUserDailyChallengesData> OldDaily;

  // Copies the counters, the received types and counts; merges OldDaily and Chests in place (an
  // absent held part takes the incoming one, an absent incoming part clears it) and All by id.
  // Queues SpChallengesWrapper.OnChanged.
  void Update(SpUserWrapper& user, UserChallengesData& other);
  // NextId, Points, ReceivedChallengeTypeIds, ReceivedChallengesCountByCategory, Rerolls,
  // OldDaily, Chests, All.
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserChallengesData, JF(NextId, "n"), JF(Points, "p"), JF(All, "c"),
                   JF(Chests, "e"), JF(ReceivedChallengeTypeIds, "r"),
                   JF(ReceivedChallengesCountByCategory, "g"), JF(Rerolls, "l"), JF(OldDaily, "d"));
};

}  // namespace game
