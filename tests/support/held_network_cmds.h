#pragma once

// Network commands a test holds and answers itself, each once.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/network/network_cmd_order.h"
#include "support/fake_network_cmd.h"

namespace game::test {

// The network command for `order` when its logic command takes TInput and gives TOutput: started
// at its execution, as the transport does, and kept at the end of `held`. Null for any other.
template <class TInput, class TOutput>
std::shared_ptr<core::INetworkCmd> HoldIfOf(
    const NetworkCmdOrder& order,
    std::vector<std::shared_ptr<core::test::FakeNetworkCmd<TInput, TOutput>>>& held) {
  auto cmd = order.CmdAs<TInput, TOutput>();
  if (!cmd) return nullptr;
  auto network = std::make_shared<core::test::FakeNetworkCmd<TInput, TOutput>>(cmd);
  network->startOnExecute = true;
  held.push_back(network);
  return network;
}

// Ends a held command unless `ended` holds it already: answered by `ok`, or refused with `code`
// when `ok` is empty. False when it was ended before.
template <class TNetwork>
bool EndOnce(std::set<const void*>& ended, TNetwork& network,
             const std::function<void(TNetwork&)>& ok, int32_t code = 500) {
  if (!ended.insert(&network).second) return false;
  if (ok) {
    ok(network);
  } else {
    network.Error(std::make_exception_ptr(core::LogicException(code, "refused")));
  }
  network.Finished();
  return true;
}

}  // namespace game::test
