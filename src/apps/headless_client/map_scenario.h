#pragma once

// The built-in scenario of --until map: once the signed-in player stands in its sector, a person's
// road over the world map through the map's windows and the map HUD, one step at a time: the sector
// left and the map HUD read (the hero's name and level, the way in open, no journey); the quarry's
// tile tapped, its popup read with the way shut for the building the sector lacks, and the
// building's tap followed to the main activity form, closed again; the near forest's cell tapped,
// its location popup read (the trip's times on foot and at run pace, the way open) and the walk
// started from it; the journey read on the map HUD (moving, the travel time, the speed-up's price)
// and sped up there while the pool covers it; the forest entered from the HUD on arrival (its
// cleared question answered), the horse dismounted and mounted on the mount HUD, the forest left;
// the sector's cell tapped and walked to from its popup, sped up, and the sector entered; the
// stable's transport form opened at the horse, its fuel cell read, the hero's fuel double-tapped
// onto the horse, the horse charged from its fuel cell, and the form closed. Each step holds once
// the member it reads shows the effect and the model holds it; then the client asks for the whole
// state, and the run reaches its target when the model's digest before and after that refresh is
// the same.

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"

namespace apps {

ScriptedPlayer MakeMapScenario(ConsoleOutput& output);

}  // namespace apps
