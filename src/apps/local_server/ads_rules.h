#pragma once

// The local server's session chests and rewarded videos: the free gift ("SessionChests.Give", for
// a player with the free session chest effect or on a desktop client), claiming one of the
// chest's cards ("SessionChest.ClaimReward"), and a watched video's grant
// ("Ads.ProcessRewardedVideoUntrusted": a session chest, a pending ad reward's prize, one boost of
// a bench's order, or the ads effects), each kind held back for its static cool-down. The served
// settings switch the session chests on ("q") and no kind of video off ("ad").

#include <cstdint>
#include <string_view>

#include "apps/local_server/raw_json.h"
#include "apps/local_server/reward_rules.h"
#include "apps/local_server/scene_rules.h"

namespace local_server {

struct PlayerState;

bool IsAdsCommand(std::string_view serverMethod);
CommandAnswer ApplyAdsCommand(PlayerState& state, int64_t accountId, ServerDraws& draws,
                              std::string_view serverMethod, const RawJson& input, int64_t now);

}  // namespace local_server
