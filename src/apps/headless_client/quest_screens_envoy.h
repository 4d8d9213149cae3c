#pragma once

// The quest screens scenario's delivery to the faction envoy through the adventure-quest form.

#include <vector>

#include "apps/headless_client/scripted_player.h"

namespace apps {

// Waits for the event quest that the HUD's faction quest watcher asks for, walks beside its envoy,
// opens the envoy's form at its information tab, goes to the tasks, drops the carried stack of
// the task's item on the task's cell, claims the task's and the quest's rewards and closes the
// form. Every step is skipped when the last event's quest is claimed and still open: the watcher
// asks for no other while it runs.
void AddQuestScreensEnvoySteps(std::vector<ScriptedPlayer::Step>& steps);

}  // namespace apps
