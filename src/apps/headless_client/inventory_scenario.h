#pragma once

// The built-in scenario of --until inventory: once the signed-in player stands in its scene, a
// person's gestures on the main activity form and the chest form, one at a time through the forms'
// view models (opened by their navigations, read by their members, pressed, tapped and dragged as
// the views do): the form opened at its inventory tab with its four tabs and its cells as the
// model's slots hold them; the first pocket stack dragged into the backpack; the cap worn by a
// double tap (the hero's defence grows) and taken off by a double tap on the head cell; a stack
// of two divided, and a larger one through the split popup; a food eaten; the blueprint learnt
// and the treasure map used while the player has them; the divided part deleted through the
// confirmation popup; the form closed; the camp chest walked to and opened at its storage,
// renamed, a pocket stack dragged into it and taken back by a double tap, everything put into it
// and taken out again; the locked strongbox, while locked, walked to, opened, given its keys by
// put all, unlocked by its button and emptied. Each step holds once the member it reads shows the
// effect and the model holds it; then the client asks for the whole state, and the run reaches
// its target when the model's digest before and after that refresh is the same.

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"

namespace apps {

ScriptedPlayer MakeInventoryScenario(ConsoleOutput& output);

}  // namespace apps
