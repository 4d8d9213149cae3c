#pragma once

// A ModulesUserCmdFixture for commands whose network commands a test answers by hand (recorded
// as recorded_game_cmds.h records them): a test clock in its slot, and each step of a test
// followed by the module hand-offs and the command events it queued.

#include <memory>
#include <utility>

#include "game/models/gameplay/time_service.h"
#include "support/fake_time_service.h"
#include "support/modules_user_cmd_fixture.h"
#include "support/recorded_game_cmds.h"

namespace game::test {

class RecordedCmdFixture : public ModulesUserCmdFixture {
 protected:
  template <class TCmd>
  void Run(const std::shared_ptr<TCmd>& cmd) {
    cmd->Execute();
    Drain();
  }

  template <class TNetwork, class TOut>
  void Answer(TNetwork& network, TOut out) {
    AnswerGameCmd(network, std::move(out));
    Drain();
  }

  void Drain() {
    moduleEvents.Drain();
    events->Drain();
  }

  std::shared_ptr<FakeTimeService> time = std::make_shared<FakeTimeService>();

 private:
  Slot<ITimeService> _timeSlot{time};
};

}  // namespace game::test
