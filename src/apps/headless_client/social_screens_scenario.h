#pragma once

// The built-in scenario of --until social-screens: once the signed-in player stands in its
// sector, a person's road through the alliance, chat, ratings and factions screens, one step at a
// time: the alliance window opened as the HUD's alliance panel opens it (at the list with the
// invitation held, or at the information once in an alliance), the invitation of alliance 78
// declined on the invitations sub-tab, "birch" searched and Birchwood found open, Birchwood viewed
// with its members (the leader first) and the list shown again; the taken name "Birchwood" tried
// (its hint under the title) and the alliance "Pinewatch" ("PNW") created with an emblem composed
// in the constructor, awaited as the information tab; the description edited through the edit
// popup; the members tab opened with its extension offer, Cedar's request accepted from the
// applicants and Cedar kicked after the alert; then the chat, the HUD strip, the missions tab, the
// ratings and the factions window (social_screens_steps.h); the windows closed. Each step holds
// once the member it reads shows the effect and the model holds it; then the client asks for the
// whole state, and the run reaches its target when the model's digest before and after that
// refresh is the same.

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"

namespace apps {

ScriptedPlayer MakeSocialScreensScenario(ConsoleOutput& output);

}  // namespace apps
