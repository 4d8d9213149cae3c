#pragma once

// The built-in scenario of --until hud: once the signed-in player stands in its sector, a person's
// road over the HUD and the location's objects, one step at a time through their view models: the
// hero chosen in the selection popup that the loading road opened (a name typed, the female look,
// the next hairstyle, confirmed; "not asked" once the player confirmed it in an earlier run); the
// HUD's header read; the best gear equipped by the hero's own object (skipped with nothing to
// equip); the camp chest walked beside and used, its form opened and closed; the treasure walked
// beside, targeted and opened (its chest form opened and closed once it is opened); a ready mining
// resource (the stone deposit, else the pine tree) walked beside, targeted (the HUD shows the
// target with its instrument at hand) and mined a chop (skipped with none ready); the bed walked
// beside, targeted and used (nothing sent while it cools down); the hog walked beside, targeted
// (the HUD's target panel shows its name and health) and attacked by the hero; the hero's health
// lowered by the model's admin command (no screen sets it) and the hog's attacks on the hero
// reported as its view reports them until the hero dies; the death popup read and its free revive
// pressed, the switch screen taking the revived hero to the map; the sector entered again by the
// map HUD; the hero's corpse walked beside and searched, the chest form's take all bringing back
// what the hero's storages hold room for; sneaking switched on and off on the HUD. Each step holds
// once the member it reads shows the effect and the model holds it; then the client asks for the
// whole state, and the run reaches its target when the model's digest (with the player's stats
// and the scene's object states) before and after that refresh is the same.

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"

namespace apps {

// The name the scenario types for the new hero.
constexpr const char* kHudHeroName = "Aylin";

ScriptedPlayer MakeHudScenario(ConsoleOutput& output);

}  // namespace apps
