#pragma once

// The mark of a faction with something to claim, shown by the HUDs' factions button and the
// factions form's tab buttons. Under the caller's read guard; main thread.

namespace game {

class ISpFactionWrapperReadonly;
struct StaticData;

// A reached reputation step not yet claimed (the walk over the unclaimed steps stops at the first
// step of the faction's own title that needs more stars), or an achievement below its max level
// with a reward to claim. False without static data.
bool FactionHasRewardToClaim(const ISpFactionWrapperReadonly& faction, const StaticData* data);

}  // namespace game
