#pragma once

// The player's session chests (UserSessionChestsData, a part of UserGameData): the chest given
// and not yet claimed, when the last one was given and how many were given today.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

// A chest the server made: a few reward cards, of which the player claims one.
struct SessionChest final {
  struct Reward final {
    std::shared_ptr<game::Prize> Prize;
    std::optional<RewardChestTypeId> Chest;  // the chest type the card shows, when it shows one

    // Prize, Chest.
    int32_t CalcHash() const;

    JSON_RECORD(Reward, JF(Prize, "p"), JF(Chest, "c"));
  };

  // The cards, by index.
  std::optional<std::vector<std::shared_ptr<Reward>>> Rewards;

  int32_t CalcHash() const;

  JSON_RECORD(SessionChest, JF(Rewards, "p"));
};

struct UserSessionChestsData final {
  std::shared_ptr<SessionChest> Current;  // absent when there is none
  std::optional<base::DateTime> LastGivenTime;
  int32_t TodayGivenTimes = 0;

  // Takes the server's Current object and copies the other two; queues the session chests'
  // change.
  void Update(SpUserWrapper& user, UserSessionChestsData& other);
  // Current, LastGivenTime, TodayGivenTimes.
  int32_t CalcHash() const;

  JSON_RECORD(UserSessionChestsData, JF(Current, "c"), JF(LastGivenTime, "s"),
              JF(TodayGivenTimes, "g"));
};

}  // namespace game
