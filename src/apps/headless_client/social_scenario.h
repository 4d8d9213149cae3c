#pragma once

// The built-in scenario of --until social: once the signed-in player stands in its scene, the
// social model's commands run one at a time through the client's model against the server: the
// raid targets' notes loaded; alliances found, alliance 77 applied to and the application
// withdrawn; the player's own alliance created, awaited as the loaded alliance, configured, Ash
// invited and the invitation withdrawn, Cedar's request accepted and Cedar kicked, a size
// extension bought; the hero recipe crafted with the running missions' points worded; the chat
// rooms awaited, the regional room changed, a message sent and seen coming back, the room marked
// read, the ban records read twice; the wood top, the player's ratings twice, the player's place in
// this week's ratings and the junior tops loaded; PvP switched on, the raid report read, a stolen
// log bought back; the sector left, the first target without a cooldown raided, its camp reached
// and left, the ride home and the sector entered. Before each step the scripted player asks the
// model's own checks and skips, on its status line, a step that cannot run (already in an
// alliance, PvP on, no report, no stolen units left, every extension bought). Then the client asks
// for the whole state, and the run reaches its target when the player's "ld", "ra", "z" and "rd"
// are the same before and after that refresh and the loaded alliance's data equals what a visit of
// its own id brings.

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"

namespace apps {

ScriptedPlayer MakeSocialScenario(ConsoleOutput& output);

}  // namespace apps
