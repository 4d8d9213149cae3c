#pragma once

// The local server's own advance of a player's kept data: before it handles a request at time
// T, the timed changes due up to T happen in time order, and the kept normalization time becomes
// T. Of the scenes, the objects of the scene the player stands in and of the home sector come
// due, as the game's rules say; each due record is found by one search whose ties go to the
// record examined last (expiries, then the current scene's objects, then the sector's; within an
// object its state, then its upgrade).

#include <cstdint>
#include <optional>
#include <string>

#include "apps/local_server/player_state.h"

namespace local_server {

// The scene object type of the bed.
constexpr int32_t kBedObjectType = 150007;

// `time` brought onto the 100 ms grid, rounded up.
int64_t NormalizeTime(int64_t time);
// `from` plus `seconds` (whole milliseconds, halves away from zero), onto the grid.
int64_t TimeAfter(int64_t from, double seconds);

// A span of ticks as the game's messages write one: [-][d.]hh:mm:ss[.fffffff].
std::string SpanText(int64_t ticks);

// The next run of the recycler over one `typeId` item of its storage's regular slots at `now`,
// that item taken; none when the storage holds none or the type is not recycled.
std::optional<RecyclingRun> StartRecyclerRun(Scene& scene, SceneObject& recycler, int32_t typeId,
                                             int64_t now);
// The recycler's run ends at `until`: its currency goes to the recycler, and the next item of the
// same type starts from there.
void FinishRecyclerRun(Scene& scene, int32_t id, int64_t until);

// Brings `state` forward to `time`; nothing happens when it is there already or beyond.
void AdvanceTo(PlayerState& state, int64_t accountId, int64_t time);

}  // namespace local_server
