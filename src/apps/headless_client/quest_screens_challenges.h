#pragma once

// The quest screens scenario's challenge claims through the main quest window.

#include <vector>

#include "apps/headless_client/scripted_player.h"

namespace apps {

// With the main quest window open at its challenge tab: presses the craft cell's button (the main
// activity form opens at its craft tab, the window closes), crafts the challenge's item with the
// hero crafting tab's button, closes the form, opens the window again at the craft challenge and
// claims it with its cell's button; then waits for a completed daily challenge (the stay-online
// one on a first run, the one that counts claimed dailies on the next), claims it with its cell's
// button and sees the window open the points chest that the claims' points reach. The window
// stays open at its challenge tab.
void AddQuestScreensChallengeSteps(std::vector<ScriptedPlayer::Step>& steps);

}  // namespace apps
