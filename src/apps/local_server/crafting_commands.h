#pragma once

// The local server's rules of the crafting commands over a player's kept data: a recipe starts
// on the hero from the pockets and the backpack (furniture into the sector's furniture storage),
// a bench of the home sector starts its selected recipe, a bench order is boosted for crystals
// (with "a", every iteration its storage still allows), and upgrading a recipe opens the next
// recipe of its chain once its blueprints are learnt.

#include <cstdint>
#include <string_view>

#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"

namespace local_server {

struct RecipeRow;

bool IsCraftingCommand(std::string_view serverMethod);
// Applies the crafting command `serverMethod` with its input ("o" of the request).
CommandAnswer ApplyCraftingCommand(PlayerState& state, int64_t accountId,
                                   std::string_view serverMethod, const RawJson& input);
// A rewarded video's boost of the bench `benchId` in the current scene: its running iteration
// finishes and the next starts when it can; a finished order leaves the bench. No price. Refused
// with 0 "Current scene was not found.", 171 / 2 for a missing object or one that is no bench, and
// 0 "Bench crafting is not in progress." for a bench without an order.
void BoostBenchForVideo(PlayerState& state, int64_t accountId, int32_t benchId);

// Whether the recipe is open to the player: a level is required and reached, and a recipe past
// the first of its chain has been opened by an upgrade.
bool IsRecipeOpen(const PlayerState& state, const RecipeRow& recipe);

}  // namespace local_server
