#pragma once

// The built-in scenario of --until economy: once the signed-in player stands in its scene, the
// economy's commands run one at a time through the client's model against the server: the bank
// visited and its opening logged, a stored good moved into the pockets, a reward chest opened, a
// retention day taken, an offer bought for crystals, a hero recipe crafted until the
// normalization finishes it, the bench started and boosted, the kiln started, boosted and
// collected, a session chest by video and its first card claimed, an effects video, the paid
// loyalty program's first step and a crystal pack bought on the development host's road. Before
// each step the scripted player asks the model's own checks and skips, on its status line, a step
// whose goods are used up or whose pause has not passed. Each step starts only when the one
// before succeeded and its effect shows in the model; a move by a preliminary action holds only
// once a reply took it, and runs again when a full update dropped it before.

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"

namespace apps {

ScriptedPlayer MakeEconomyScenario(ConsoleOutput& output);

}  // namespace apps
