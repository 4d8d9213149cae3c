#pragma once

// The local server's raids: the player's raid part ("ra" of the player's data), its static rows
// ("ra" of the static set) and the raid requests it judges: switching PvP on ("Raids.EnablePvp")
// and off ("Raids.DisablePvp", not before `CanBeDisabledAt`), reading the raid report
// ("Raids.ReadReport") and buying a stolen item back ("Raids.RedeemStolenItem": the recycling
// value at the entry's durability for each item, in soft currency, into the bank storage). The
// served settings ("ra") switch the raids on. Stolen items expire in the advance.

#include <cstdint>
#include <optional>
#include <string_view>

#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/social_records.h"
#include "json/record.h"

namespace local_server {

struct PlayerState;

// The raid rows the stand-in reads; times in ticks, as the static set writes them.
struct RaidRows {
  int32_t AttacksLimit = 0;
  int64_t StolenItemsExpireTime = 0;
  int64_t DisableTimeout = 0;
  JSON_RECORD(RaidRows, JF(AttacksLimit, "r"), JF(StolenItemsExpireTime, "h"),
              JF(DisableTimeout, "f"));
};

// The raid rows of the served static set, read once; none when the set has no such section.
const RaidRows* RaidRowsOf();

// A new player's raid part at `signInTime`: PvP off, three attacks, the neighbours as targets (one
// by difficulty, offered anew a day later) and three pine logs lost, kept for the static time.
RaidsSection NewRaids(int64_t signInTime);

// Drops the stolen items whose time has come by `time`.
void AdvanceRaids(RaidsSection& raids, int64_t time);

bool IsRaidCommand(std::string_view serverMethod);
// Applies one of the raid requests at `now`; a refusal is a RuleFault.
CommandAnswer ApplyRaidCommand(PlayerState& state, std::string_view serverMethod,
                               const RawJson& input, int64_t now);

}  // namespace local_server
