#pragma once

// The local server's rules of the daily quest commands, judged on the player's daily quests and
// the static daily quest rows: "DailyQuests.GetReward", "DailyQuests.GetAndOpenReward",
// "DailyQuests.GetTotalCompletionReward", "DailyQuests.GetAndOpenTotalCompletionReward" and
// "DailyQuests.RerollQuest".

#include <cstdint>
#include <optional>
#include <string_view>

#include "apps/local_server/daily_quest_records.h"
#include "apps/local_server/event_tracking.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/reward_rules.h"
#include "apps/local_server/scene_rules.h"

namespace local_server {

// Completion as the player's client judges it at the player's rank: the first progress kind set
// decides against the rank row's requirement of that kind (a list kind when every entry has
// counted its type's requirement; an empty list is completed). False without a row at the rank or
// a progress record; none when the type, the requirement or an entry's type is not in the rows.
std::optional<bool> IsDailyQuestCompleted(const DailyQuestRows& rows, const DailyQuestRecord& quest,
                                          int32_t rank);

// The daily quests' switch of the served game settings ("d").
inline constexpr bool kDailyQuestsEnabled = true;

// A game event the daily quests count: a resource collected or mined, seconds online, a piece of
// furniture placed, a creature killed (its prototype), an item crafted, a treasure looted.
enum class DailyQuestEvent { Collected, Online, Built, Killed, Crafted, Looted };

// Counts the event into the player's quests the way the client's tracking does: nothing while the
// daily quests are switched off, without quests or at rank none; each quest of the event's kind
// not yet completed adds `amount` to its first entry of `typeId` (seconds and times take no type);
// a quest that cannot be judged is left alone. Counts saturate at the 32-bit bounds.
void TrackDailyQuests(PlayerState& state, const DailyQuestRows& rows, DailyQuestEvent event,
                      int32_t typeId, double amount);

// The tracked event as the daily quests count it (TrackDailyQuests): a craft, a collected
// resource and a kill by their type and count, a placed piece of furniture (not an upgrade), a
// loot by its count, seconds online; the other kinds count nothing here.
void TrackDailyQuestEvent(PlayerState& state, const DailyQuestRows& rows,
                          const TrackedEvent& event);

// The new player's daily quests: rank bronze of the first tier holding `heroLevel`, a quest of
// each of the tier's first `DailyCount` types that have a bronze row (fresh ids from 1, no
// progress), the tier's bronze set reward, no rerolls; none when no tier holds the level.
std::optional<DailyQuestsSection> NewPlayerDailyQuests(const DailyQuestRows& rows,
                                                       int32_t heroLevel);

bool IsDailyQuestCommand(std::string_view serverMethod);

// The quest rewards: the quest held, its row at the rank with a reward, not taken, completed; its
// chest waits in the bank ("c") or is rolled with the account's draws and given ("p"). The set's
// rewards: quests held, all completed, not taken, the first quest's tier with a reward; its chest
// waits or is given, and the opened form hands out the next rank's set (the same types with fresh
// ids and no progress, "q", and the tier's reward of that rank, "r"), the rank moved on and the
// tier chosen for the hero's level; after the highest rank every reward is only marked taken. The
// reroll: the quest held, the rerolls not at the maximum (code 601), the quest not completed, and
// from the second reroll on the price held and charged; the next type of the active tier that is
// not active and has a row at the rank takes the quest's place with a fresh id ("i" type, "q" id).
// Refusals are code 0 but where said, with the client's messages.
CommandAnswer ApplyDailyQuestCommand(PlayerState& state, const DailyQuestRows* rows,
                                     ServerDraws& draws, std::string_view serverMethod,
                                     const RawJson& input, int64_t now);

}  // namespace local_server
