#pragma once

// The built-in scenario of --until quests: once the signed-in player stands in its scene, the
// long-term goals' commands run one at a time through the client's model against the server: the
// adviser's best hint shown, the goals read, the kill challenge and the kill quest rerolled, the
// next daily card opened, the stone axe and the campfire crafted, a ride to the forest and back
// (the card's visit challenge paid on entering it), the craft, build and daily challenges claimed,
// the points chest opened, the daily quests' rewards taken, the faction quest asked for, its envoy
// supplied and both its rewards claimed, a Defenders' medal used and the reputation step claimed,
// a Defenders' note read and the notes achievement claimed. Before each step the scripted player
// asks the model's own checks and skips, on its status line, a step that cannot run now. Then the
// client asks for the whole state, and the run reaches its target when the digest of the player's
// challenges, daily quests, factions, adventure quests and adviser counts is the same before and
// after that refresh.

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"

namespace apps {

ScriptedPlayer MakeQuestsScenario(ConsoleOutput& output);

}  // namespace apps
