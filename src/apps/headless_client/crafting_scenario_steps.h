#pragma once

// The pieces the crafting scenario's files share: build mode's steps, which act through the build
// HUD and the location ground's build view model.

#include <vector>

#include "apps/headless_client/scripted_player.h"

namespace apps {

// Build mode entered by the HUD's construct button, its HUD showing the catalogue; a wooden floor
// built on a free cell beside the standing ones; the campfire of the furniture storage placed,
// moved and collected back; build mode left by the build HUD's close button.
void AddBuildModeSteps(std::vector<ScriptedPlayer::Step>& steps);

}  // namespace apps
