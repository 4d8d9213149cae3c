#pragma once

// The local server's rules of the inventory's preliminary actions (the parts "v", moving items
// between slots, and "x", using an item) and of its server commands over a player's kept data. A
// refusal is a RuleFault with the game's code and text; the caller applies a batch to a copy of
// the data.

#include <cstdint>
#include <string_view>
#include <vector>

#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"

namespace local_server {

// Applies one preliminary action of the inventory or the opened forms (one record of "l"."a":
// "v", "x", "m", "c", "of" or "cf"); false when the record holds none of them.
bool ApplyInventoryPreliminaryAction(PlayerState& state, int64_t accountId, const RawJson& action);

// Ends the collect state of `owner` in `scene`: a piece of furniture goes back into the scene's
// furniture storage; a resource's items go to the belt, then the pockets and backpack (what does
// not fit is lost), the hero gains its experience and grows hungry, and the resource goes; a
// raided camp's PvP chest becomes a chest item of its goods in the pockets or backpack, expiring
// from `time` (the collect's end) as its item type says.
void CompleteCollect(PlayerState& state, Scene& scene, const SceneObject& owner, int64_t time);

struct CommandAnswer;

bool IsInventoryCommand(std::string_view serverMethod);
// Applies at `now` "Inventory.ApplyBlueprint" (learnt, or its experience when known),
// "Inventory.ApplyTreasureMap" (an event location at the free event tile nearest the sector),
// "Inventory.PlaceItem" (furniture into the sector), "Inventory.RemoveItem" or the developers'
// "Inventory.Admin.AddItem" (the units into the pockets and the backpack; the whole state
// answers).
CommandAnswer ApplyInventoryCommand(PlayerState& state, int64_t accountId,
                                    std::string_view serverMethod, const RawJson& input,
                                    int64_t now);

// The player's pockets and the storage of the backpack it wears, in that order.
std::vector<ItemStorage*> PocketsWithBackpack(PlayerState& state);
// Puts one unit of `typeId` into the first of `storages` that takes it: a stack of the type with
// room first, then a free Regular slot; false when none does.
bool PutOne(const std::vector<ItemStorage*>& storages, int32_t typeId);

// The container of `containerId` among the player's: its own, the transports', its scenes'.
ItemContainer* FindContainer(PlayerState& state, int32_t containerId);

}  // namespace local_server
