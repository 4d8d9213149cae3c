#pragma once

// The built-in scenario of --until social-screens: once the signed-in player stands in its
// sector, a person's road through the alliance, chat and ratings screens, one step at a time: the
// alliance window opened as the HUD's alliance panel opens it (at the list with the invitation
// held, or at the information once in an alliance), the invitation of alliance 78 declined on the
// invitations sub-tab, "birch" searched and Birchwood found open, Birchwood viewed with its
// members (the leader first) and the list shown again; the taken name "Birchwood" tried (its hint
// under the title) and the alliance "Pinewatch" ("PNW") created, awaited as the information tab;
// the members tab opened, Cedar's request accepted from the applicants and Cedar kicked after the
// alert; the chat opened (as the HUD's strip opens it), the map room's messages read with their
// senders, a message sent and seen coming back with the traveller's answer unread, the answer
// read, the chat closed; the ratings opened at the titles with last week's places, the window
// closed; the alliance window closed. Each step holds once the member it reads shows the effect
// and the model holds it; then the client asks for the whole state, and the run reaches its
// target when the model's digest before and after that refresh is the same.

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"

namespace apps {

ScriptedPlayer MakeSocialScreensScenario(ConsoleOutput& output);

}  // namespace apps
