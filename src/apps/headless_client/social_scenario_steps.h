#pragma once

// The pieces the social scenario's two files share: where the hero stands and the raided camp's
// PvP chest carried home.

#include <vector>

#include "apps/headless_client/scripted_player.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace apps {

// The hero stands in the PvP scene.
bool InCamp(const game::SpUserWrapper& user);

// The camp's PvP chest collected into the pockets or backpack while the hero stands in the camp.
ScriptedPlayer::Step TakeCampChestStep();

// At home, in order: walk to the thief's table, put the carried chest into its open slot, start
// opening it, boost it and wait until its goods lie on the table.
void AddHomeChestSteps(std::vector<ScriptedPlayer::Step>& steps);

}  // namespace apps
