#pragma once

// The built-in scenario of --until crafting: once the signed-in player stands in its scene and the
// model has taken the server's whole state, a person's gestures on the workbench, recycler and
// trader forms, one at a time through the forms' view models (opened by their navigations, read by
// their members, pressed, tapped and dragged as the views do): the player walks beside the
// carpenter's bench and opens its form at the craft tab, with its two tab buttons, the recipes of
// the bench's level line and the first ingredient cell as the bench holds it; taps the recipe of
// the next level, which shows locked by the level and sends nothing, and the bench's own recipe
// again; drops a carried stack of the ingredient onto that cell and puts all; crafts (a later run
// finds the order still running), boosts the running iteration for crystals once the balance covers
// the price, takes the product by a double tap and closes the form; walks beside the smelting kiln
// and opens the recycler form at its recycler tab, drops a carried stack into the recycler, starts
// it, boosts all for crystals, takes the tokens, rerolls the offers for crystals and closes the
// form; walks beside the iterative workstation and opens its form, with its parts and the
// difficulty bonus, drops a carried stack onto the first part's cell and adds all (the panel then
// upgrades the workstation by itself and the form closes), and waits until the bench the
// workstation became stands in its place; then walks beside the trader and opens its form (the
// first look reveals the products), taps a product, chooses two of it, presses buy (which sends
// nothing), double-taps a backpack stack into the pockets and closes the form. Each step holds once
// the member it reads shows the effect and the model holds it (a gesture the server takes, once its
// answer and the whole state after it are in); then, once no bench iteration is about to end, the
// client asks for the whole state, and the run reaches its target when the model's digest before
// and after that refresh is the same.

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"

namespace apps {

ScriptedPlayer MakeCraftingScenario(ConsoleOutput& output);

}  // namespace apps
