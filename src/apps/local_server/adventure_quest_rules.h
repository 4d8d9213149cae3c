#pragma once

// The local server's rules of the adventure quests, judged on the player's quests, the givers'
// storages and the static quest rows: the claims "AdventureQuests.ClaimTaskReward" and
// "AdventureQuests.ClaimTotalReward", and the faction event quest "Factions.GiveQuest" hands out.

#include <cstdint>
#include <string_view>

#include "apps/local_server/adventure_quest_records.h"
#include "apps/local_server/faction_records.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"

namespace local_server {

// How long a faction event quest stays open once given.
constexpr int64_t kFactionQuestOpenMs = 3 * 60 * 60 * 1000;

// Takes the quest and its giver object out of the player's data; nothing without the quest, and
// the scenes untouched when the giver is gone.
void CloseAdventureQuest(PlayerState& state, int32_t questId);

bool IsAdventureQuestCommand(std::string_view serverMethod);

// Task ({"i": quest, "t": task}): the quest held, neither it nor the task claimed, the giver's
// storage holding each of the task's lines at its slot of the flattened layout, the reward
// fitting into pockets and backpack; the task recorded and its reward put there, and with no total
// reward the last task claims the whole quest. Total ({"i": quest}): every task claimed, the
// reward fitting; the quest marked and its reward given; a next giver closes the giver's quests
// and takes its place. Refusals are code 0 with the client's messages.
CommandAnswer ApplyAdventureQuestCommand(PlayerState& state, const AdventureQuestRows* rows,
                                         std::string_view serverMethod, const RawJson& input);

// "Factions.GiveQuest": due once `now` reaches the factions' next event; the pool's quest at the
// revision (the initial pool first, then the predefined one in a ring), its giver made at a free
// cell of the home sector, open for kFactionQuestOpenMs; the next event EventCooldownSeconds
// later and the revision moved on. Answers {"t", "q", "g", "p"}.
CommandAnswer GiveFactionQuest(PlayerState& state, const FactionRows& factions,
                               const AdventureQuestRows* rows, int64_t now);

}  // namespace local_server
