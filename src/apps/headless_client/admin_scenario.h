#pragma once

// The built-in scenario of --until admin (developer builds): once the signed-in player stands in
// its sector, a developer's road through the admin form and the windows it opens, pressed as a
// person presses them: the form opened by its navigation (nothing of the game opens it) and its
// buttons' labels read; "Test Firebase" and its logged event; the battle and AI log switches, each
// on and off again; "Run LocalNotification" and "Get Locals" with the planned list they leave;
// "Test Device Info" and its line; the advertising popup with one event sent and its tracked line;
// the AI logs form cleared. Each step holds once what the window shows, the log or the model holds
// its effect; then the client asks for the whole state, and the run reaches its target when the
// model's digest before and after that refresh is the same.

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"

namespace apps {

ScriptedPlayer MakeAdminScenario(ConsoleOutput& output);

}  // namespace apps
