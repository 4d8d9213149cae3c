#pragma once

// The prizes the local server pays out and the reward chests it rolls: goods go to the account
// (currency), into the bank storage (inventory goods; a blueprint is learnt first) or onto the
// hero (effects, once); chests wait in the bank storage, numbered. The server draws from the
// account's own generator, so a test that knows the seed knows the rolls.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/local_server/player_state.h"
#include "apps/local_server/prize_records.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

// The server's draws for one account (splitmix64 over a kept state).
struct ServerDraws {
  int64_t State = 0;

  static ServerDraws Seeded(int64_t seed) { return ServerDraws{seed}; }
  // A whole number in [0, bound); 0 for a bound below 2.
  int32_t Below(int32_t bound);
  JSON_RECORD_DECL(ServerDraws, JF(State, "s"));
};

struct ChestRoll {
  int32_t Item = 0;
  int32_t Count = 0;
  JSON_RECORD(ChestRoll, JF(Item, "i"), JF(Count, "c"));
};

struct OpenedChestRecord {
  std::vector<ChestRoll> Rolls;
  JSON_RECORD(OpenedChestRecord, JF(Rolls, "r"));
};

// Gives `prize` to the player at `now`: its goods in map order, then its chests. A good or chest
// type the static set lacks, or a count below 0, is refused (code 0) before anything is given.
void GivePrize(PlayerState& state, const PrizeRecord& prize, int64_t now);
// Rolls the chest type's packages: each package its rolls count times, an entry drawn evenly.
OpenedChestRecord RollChest(const RewardChestTypeRow& type, ServerDraws& draws);
// The rolls as a prize: each good once, in the order it first came, its counts summed.
PrizeRecord PrizeOfRolls(const OpenedChestRecord& chest);

bool IsRewardCommand(std::string_view serverMethod);
// "RewardChest.Open" ({"i": chest id}): the chest leaves the bank storage and its rolls ("p") are
// given.
CommandAnswer ApplyRewardCommand(PlayerState& state, ServerDraws& draws,
                                 std::string_view serverMethod, const RawJson& input, int64_t now);

}  // namespace local_server
