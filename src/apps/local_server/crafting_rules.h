#pragma once

// The local server's rules of crafting orders over a player's kept data: an iteration starts by
// taking its ingredients out of the order's source storages and reserving its product in the
// target storages, and finishes by turning the reservations into items. The advance runs the
// active orders on, turns finished iterations over and drops the orders that are done.

#include <cstdint>
#include <optional>

#include "apps/local_server/account_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/scene_rules.h"

namespace local_server {

struct RecipeRow;

// The seconds of one iteration of `recipe`: a bench recipe on a bench of the home sector lasts
// its construction seconds over the bench type's acceleration plus one.
double CraftingSeconds(PlayerState& state, const RecipeRow& recipe, std::optional<int32_t> benchId);
double CraftingSeconds(PlayerState& state, const CraftingOrder& order);

// Why the order's next iteration cannot take its ingredients (104) or reserve its product (109);
// none when it can. Nothing changes.
std::optional<RuleFault> IterationFault(PlayerState& state, const CraftingOrder& order);
// Starts the next iteration of a waiting order whose items can be processed: one pending
// iteration fewer, the order active, the ingredients taken and the product reserved. False,
// with nothing changed, otherwise.
bool TryStartIteration(PlayerState& state, CraftingOrder& order);
// Ends the running iteration: the order waits again with one more crafted, and its reserved
// product becomes items, marked freshly crafted.
void FinishIteration(PlayerState& state, CraftingOrder& order);

// The iterations the bench's storage still allows after the running one: its ingredients in the
// Regular slots against the room for their products in its Crafting slots.
int32_t PendingIterations(Scene& scene, const SceneObject& bench);
// The crystals for skipping `seconds` of crafting: the rate per second, no less than the least
// price, rounded up.
PriceRow CraftingBoostPrice(double seconds);

// When the earliest active order finishes its iteration, counted from `now`; none when no order
// runs.
std::optional<int64_t> NextIterationEnd(PlayerState& state, int64_t now);
// Runs the active orders `seconds` on: an iteration that reaches its seconds finishes (a hero
// recipe's experience to the hero) and the next starts with the rest of the time.
void AdvanceOrders(PlayerState& state, double seconds);
// Removes the finished orders and clears the benches that named them.
void RemoveFinishedOrders(PlayerState& state);

}  // namespace local_server
