#pragma once

// The built-in scenario of --until admin (developer builds): once the signed-in player stands in
// its sector, a developer's road through the admin form and the windows it opens, pressed as a
// person presses them: the form opened by its navigation (nothing of the game opens it) and its
// buttons' labels read; "Test Firebase" and its logged event; the battle and AI log switches, each
// on and off again; "Run LocalNotification" and "Get Locals" with the planned list they leave;
// "Test Device Info" and its line; the advertising popup with one event sent and its tracked line;
// the AI logs form cleared; the inventory and scene tools, the failures raised by hand, a
// rewarded video and the scenes form's switch to a PvE forest; and last the force-login form with
// the server's second account typed in and the sign-in as that account after the restart, or,
// signed in as that account already, "New game" and the sign-in as a new guest. Each step holds
// once what the window shows, the log or the model holds its effect; then the client asks for the
// whole state, and the run reaches its target when the model's digest before and after that refresh
// is the same.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/scripted_player.h"

namespace apps {

// The account the force-login form signs in as: its id (the social id typed), its key (a
// secret: typed into the form, never printed) and its cluster.
struct AdminAccount {
  int64_t socialId = 0;
  std::string authKey;
  int32_t clusterId = 0;
};
// Answers the server's second account; none without a server in this process (the login steps
// are then skipped).
using AdminAccountSource = std::function<std::optional<AdminAccount>()>;

ScriptedPlayer MakeAdminScenario(ConsoleOutput& output, const AdminAccountSource& account);

}  // namespace apps
