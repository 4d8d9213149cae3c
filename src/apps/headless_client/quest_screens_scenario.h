#pragma once

// The built-in scenario of --until quest-screens: once the signed-in player stands in its sector,
// a person's road through the screens of its recurring goals and its premium, one step at a time:
// the weekly loyalty popup opened (as the start-up chooser opens it on a later day), its week and
// featured day read, the available day claimed (skipped once claimed), the next week looked at
// and the popup closed; the main quest window opened at its challenge tab (as the HUD's daily
// quests button does), its tab strip, chest and challenge tabs read, the kill challenge rerolled
// with its cell's button, the craft cell's button pressed, the challenge's item crafted on the hero
// crafting tab it opens, the window opened again at that challenge and the challenge claimed, a
// completed daily challenge claimed and the points chest that the window opens seen, the loyalty
// tab chosen on the tab strip and read; the window closed and
// the premium program popup that the ultra offer's rule opens read (its two cards, the ultra's
// effects popup offering the purchase) and closed (skipped while the offer was shown less than a
// day ago); the window opened at its premium tab, the 7-day premium bought, the 30-day card's
// countdown and upgrade price read with its effects popup, the 7-day premium upgraded to the 30-day
// one and that to the ultra premium through the upgrade popup (the three skipped while the ultra
// premium is held), the window closed; once the daily online quest is completed, its reward taken
// and opened by the quests model's command (no screen runs it) and the rewards popup it opens read
// and closed (skipped once taken). Each step holds once the member it reads shows the effect
// and the model holds it; then the client asks for the whole state, and the run reaches its target
// when the model's digest before and after that refresh is the same.

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"

namespace apps {

ScriptedPlayer MakeQuestScreensScenario(ConsoleOutput& output);

}  // namespace apps
