#pragma once

// The built-in scenario of --until raid: once the signed-in player stands in its sector, a
// person's road through the raid screens, one step at a time:
//  1. the raid report that the start's first popup shows read (attacker, losses; skipped when no
//     report is unread) and its restore road taken into the bank's hospital, the bank closed;
//  2. the start's other popups closed and the start's own requests answered;
//  3. the sector left;
//  4. the raid targets panel opened from the map HUD's button, its attack label, countdown and
//     rows read, then each of its tabs (the three skull categories and the revenge tab);
//  5. a target chosen: on each skull tab in turn, each row's card opened through its attack
//     button and its raid block read, a card that cannot raid closed (its time read when the
//     target cools down), the first that can raid kept open;
//  6. the raid asked through the card's raid block, PvP switched on through its prompt when it
//     was off, and the raid seen running with the card closed;
//  7. the ride to the camp, the HUD's raid timer read, the camp's PvP chest taken and seen in the
//     server's state, the camp left (the timer stops, no switch screen), the ride home and the
//     sector entered;
//  8. at home the chest put on the thief's table, opened and boosted; the table's workbench
//     opened, the goods taken into the pockets, PvP switched off once it may be, the workbench
//     closed;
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
