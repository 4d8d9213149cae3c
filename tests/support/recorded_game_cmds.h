#pragma once

// Game commands' network commands recorded as a RecordingNetworkCmdFactory makes them, for the
// tests of several command forms in one fixture: each form's commands in a list of its own,
// started on Execute; a test answers one and lets it finish.

#include <memory>
#include <utility>
#include <vector>

#include "core/models/commands/network_cmd.h"
#include "game/models/network/network_cmd_order.h"
#include "support/fake_network_cmd.h"

namespace game::test {

// The order's network command when it is of the list's form, recorded there; else none.
template <class TCmdIn, class TCmdOut>
std::shared_ptr<core::INetworkCmd> RecordGameCmd(
    const NetworkCmdOrder& order,
    std::vector<std::shared_ptr<core::test::FakeNetworkCmd<TCmdIn, TCmdOut>>>& into) {
  auto cmd = order.CmdAs<TCmdIn, TCmdOut>();
  if (!cmd) return nullptr;
  auto network = std::make_shared<core::test::FakeNetworkCmd<TCmdIn, TCmdOut>>(cmd);
  network->startOnExecute = true;
  into.push_back(network);
  return network;
}

// Answers the command with `out`, then lets it finish.
template <class TCmdIn, class TCmdOut, class TOut>
void AnswerGameCmd(core::test::FakeNetworkCmd<TCmdIn, TCmdOut>& network, TOut out) {
  network.Ok(std::make_shared<TCmdOut>(std::move(out)));
  network.Finished();
}

}  // namespace game::test
