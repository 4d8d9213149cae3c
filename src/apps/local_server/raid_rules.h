#pragma once

// The local server's raids: the player's raid part ("ra" of the player's data), its static rows
// ("ra" of the static set) and the raid requests it judges: switching PvP on ("Raids.EnablePvp")
// and off ("Raids.DisablePvp", not before `CanBeDisabledAt`), reading the raid report
// ("Raids.ReadReport") and buying a stolen item back ("Raids.RedeemStolenItem": the recycling
// value at the entry's durability for each item, in soft currency, into the bank storage), the
// PvP chests opened on a thief's table, and raids on the neighbours' camps. The served settings
// ("ra") switch the raids on. Stolen items expire, chests open, attacks come back, cooldowns end
// and raids end in the advance.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/social_records.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace local_server {

struct Item;
struct PlayerState;

// The PvP chest standing in a neighbour's camp, which a raider collects into a chest item.
inline constexpr int32_t kPvpChestObjectType = 100070;

// The raid rows the stand-in reads; times in ticks, as the static set writes them.
struct RaidRows {
  int32_t AttacksLimit = 0;
  int32_t NoviceProtectionLevel = 0;
  int64_t StolenItemsExpireTime = 0;
  int64_t DisableTimeout = 0;
  int64_t TravelTime = 0;
  int64_t RobberyTime = 0;
  int64_t PerUserTimeout = 0;
  int64_t OfflineProtectionTime = 0;
  int64_t AttacksLeftRefreshTime = 0;
  int32_t BoostCrystalsPerMinute = 0;
  int32_t PlayerChestsLimit = 0;  // the most PvP chests the pockets and backpack carry
  JSON_RECORD(RaidRows, JF(AttacksLimit, "r"), JF(NoviceProtectionLevel, "p"),
              JF(StolenItemsExpireTime, "h"), JF(DisableTimeout, "f"), JF(TravelTime, "m"),
              JF(RobberyTime, "o"), JF(PerUserTimeout, "u"), JF(OfflineProtectionTime, "i"),
              JF(AttacksLeftRefreshTime, "z"), JF(BoostCrystalsPerMinute, "y"),
              JF(PlayerChestsLimit, "c"));
};

// The raid rows of the served static set, read once; none when the set has no such section.
const RaidRows* RaidRowsOf();

// A new player's raid part at `signInTime`: PvP off, three attacks, the neighbours as targets (one
// by difficulty, offered anew a day later), the unread report of Ash's raid before the first
// sign-in (a stack of stone stolen, a floor destroyed) and three pine logs lost, kept for the
// static time.
RaidsSection NewRaids(int64_t signInTime);

// Drops the stolen items whose time has come by `time`.
void AdvanceRaids(RaidsSection& raids, int64_t time);
// Opens the PvP chests whose orders are complete by `time`: each chest's goods go into its
// order's storage (what does not fit is lost), and the chest and its order go. An order whose
// chest or storage is gone is dropped.
void CompleteChestOrders(PlayerState& state, int64_t time);

// The attacks that come back by `time`, one each AttacksLeftRefreshTime ÷ AttacksLimit after the
// last, up to the limit (which clears the restore time); the cooldowns that end by then.
void RestoreAttacks(RaidsSection& raids, int64_t time);
// The player's own raid, ended at `time` (the hero leaving the PvP scene, or the raid's time
// passed while the hero lives): the target cools down for PerUserTimeout, the PvP scene goes and
// the hero stands on the map at its home sector. Without a running raid (one a free revival in the
// PvP scene dropped) only the raid's end time goes.
void FinishRaid(PlayerState& state, int64_t accountId, int64_t time);
// An item the raider lost with a death in the PvP scene, kept as an entry of the stolen items at
// `now` (its durability as a fraction of its type's most); a PvP chest is lost without one.
void RecordStolenItem(RaidsSection& raids, const Item& item, int64_t now);
// Whether the PvP scene is the one the hero stands in or travels to.
bool IsPvpScene(const PlayerState& state, int32_t sceneId);
// The neighbours' notes say which of them a player of the world raids now.
void MarkRaidedNeighbours(std::vector<Neighbour>& neighbours,
                          const std::vector<int64_t>& defenderIds);

// "Raids.RaidUser" at `now`, judged by the raid rules over the target's note, the player's raid
// part and map, and the alliances: an attack spent (its restore time set when none was), the own
// raid opened, the player's protection cleared, PvP on until now + DisableTimeout, the target's
// camp as the PvP scene, the hero travelling there for TravelTime, the raid's end after the
// robbery time, and the target protected for OfflineProtectionTime. Answers "n", the raid's time.
CommandAnswer RaidUser(PlayerState& state, int64_t accountId, std::vector<Neighbour>& neighbours,
                       const base::Dictionary<int64_t, NeighbourCampRecord>& camps,
                       const std::vector<AllianceRecord>& alliances, const RawJson& input,
                       int64_t now);

// The camp of each neighbour with a thief's table, by its user id: a small scene with the table
// and, beside it, a PvP chest whose storage holds two stacks. A raider's collect makes it a chest
// item of those goods, which expires as its item type says.
base::Dictionary<int64_t, NeighbourCampRecord> SeededCamps(
    const std::vector<Neighbour>& neighbours);

bool IsRaidCommand(std::string_view serverMethod);
// Applies one of the raid requests at `now`; a refusal is a RuleFault. Starting a PvP chest's
// opening ("Raids.StartPvpChestOpen") takes the chest in the open slot of a thief's table of the
// current scene, its time the chest type's minutes ÷ (the table's bonus + 1); stopping it
// ("Raids.StopPvpChestOpen") drops the chest and the order; a boost ("Raids.BoostPvpChestOpen")
// completes it at once for the crystals of the minutes left, answered as "p".
CommandAnswer ApplyRaidCommand(PlayerState& state, int64_t accountId, std::string_view serverMethod,
                               const RawJson& input, int64_t now);

}  // namespace local_server
