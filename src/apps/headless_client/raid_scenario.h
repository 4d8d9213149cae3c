#pragma once

// The built-in scenario of --until raid: once the signed-in player stands in its sector, a
// person's road through the raid screens, one step at a time:
//  1. the raid report that the start's first popup shows read (attacker, losses; skipped when no
//     report is unread) and its restore road taken into the bank's hospital, the bank closed;
//  2. the start's other popups closed and the start's own requests answered;
//  3. the sector left;
//  4. the raid targets panel opened from the map HUD's button, its attack label, countdown and
//     rows read;
//  5. PvP switched on (skipped while on) and the first target without a cooldown raided;
//  6. the HUD's raid timer read while the raid runs;
//  7. the ride to the camp, its PvP chest taken, the camp left (the timer stops), the ride home
//     and the sector entered;
//  8. at home the chest put on the thief's table, opened, boosted and its goods taken;
//  9. a wait until the server's state has replaced the raided camp's record, which the raid's
//     end leaves in the model's scene data.
// Each step holds once the member it reads shows the effect and the model holds it; then the
// client asks for the whole state, and the run reaches its target when the model's digest before
// and after that refresh is the same.

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"

namespace apps {

ScriptedPlayer MakeRaidScenario(ConsoleOutput& output);

}  // namespace apps
