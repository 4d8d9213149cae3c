#pragma once

// The command seam of a poller that makes one command per run (activity confirmation, daily
// updates): each run's callbacks and its recording command are kept, and the test ends the last
// run as the command's notifier would.

#include <functional>
#include <memory>
#include <vector>

#include "game/models/gameplay/auto_refresh/command_callbacks.h"
#include "support/recording_logic_cmd.h"

namespace game::test {

class RecordingPollerCommands {
 public:
  // A factory for the poller's `createCommand`; it refers to this object.
  auto Factory() {
    return [this](CommandCallbacks callbacks) -> std::shared_ptr<core::ILogicCmd<>> {
      runs.push_back(std::move(callbacks));
      commands.push_back(std::make_shared<core::test::RecordingLogicCmd>());
      return commands.back();
    };
  }

  void Succeed() { End(&CommandCallbacks::onOk); }
  void Fail() { End(&CommandCallbacks::onError); }

  std::vector<CommandCallbacks> runs;
  std::vector<std::shared_ptr<core::test::RecordingLogicCmd>> commands;

 private:
  void End(std::function<void()> CommandCallbacks::*outcome) {
    CommandCallbacks& run = runs.back();
    (run.*outcome)();
    run.onFinished();
  }
};

}  // namespace game::test
