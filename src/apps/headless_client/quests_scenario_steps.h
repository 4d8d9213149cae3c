#pragma once

// The pieces the quests scenario's two files share: the rule a step reports, the command starter
// and the faction's steps.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/headless_client/scripted_player.h"

namespace apps {

// None while the step may run (or has not held yet), "" once it holds, a text naming why it
// cannot run.
using QuestsRule = std::optional<std::string>;

// Starts the command `make` builds from the model (under a read guard, released before the
// command runs); none while the model is busy or `make` builds none.
template <class F>
std::function<std::shared_ptr<ScriptedPlayer::Pending>()> ReadAndStart(F make) {
  return [make]() -> std::shared_ptr<ScriptedPlayer::Pending> {
    auto cmd = ReadPlayer(make);
    if (!cmd || !*cmd) return nullptr;
    return StartedCommand(*cmd);
  };
}

// None for an empty refusal, else the refusal.
QuestsRule Refused(std::string refusal);

// The Defenders' steps, in order: ask for the faction quest (or find the one the HUD's watcher
// asked for), walk to its envoy, supply it, claim the task's and the quest's rewards, use a medal
// and claim the reputation step, read a note and claim the notes achievement.
void AddQuestsFactionSteps(std::vector<ScriptedPlayer::Step>& steps);

}  // namespace apps
