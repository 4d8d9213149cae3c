#pragma once

// The built-in scenario of --until settings: once the signed-in player stands in its sector, a
// person's road through the settings form, one step at a time: the form opened with the HUD's
// avatar button and its player information read (the hero's name and level, the sector's benches
// with their statuses, the sector's level); the game settings read, changed (music, quality, a
// notification row) and applied (the "Settings saved" banner, the model's music switch); the form
// left with an unsaved edit (the question answered Cancel, the edit kept), the edit undone and the
// form closed without a question; the form reopened at the profile tab, a too short name refused,
// the hero renamed (two names alternate between runs) and the next portrait picked and applied;
// Facebook linked and logged out and the games service linked on the game settings, a maker's
// account signed up with (skipped once linked); the about tab's version, identifiers and FAQ page;
// the support form opened from the about tab, a new ticket of another type than the default
// written and sent, listed selected with its dialogue; the support button pressed again until the
// agent's reply shows the ticket unread, its dialogue read and answered; the language switched to
// the one not in use (the client restarts, the scenario goes on) and the form read again in it.
// Each step holds once the member it reads shows the effect and the model holds it; then the
// client asks for the whole state, and the run reaches its target when the model's digest before
// and after that refresh is the same.

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"

namespace apps {

// `socialLogins`: the run has the local social-login layers; without them the account-link steps
// are skipped.
ScriptedPlayer MakeSettingsScenario(ConsoleOutput& output, bool socialLogins);

}  // namespace apps
