#pragma once

// The server side of one command of any family for a test: the next network command `factory`
// is asked for is a fake of the family's form, started when executed; the test reads what was
// sent and answers with the family's reply record.

#include <memory>
#include <string>
#include <utility>

#include "game/models/network/network_cmd_order.h"
#include "game/models/protocol/cmd_family.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/recording_network_cmd_factory.h"

namespace game::test {

template <class TFamily, class TIn, class TOut = void>
struct FamilyCmdServer {
  using Input = FamilyCmdInput<TFamily, TIn>;
  using Output = FamilyCmdOutput<TFamily, TOut>;
  using Network = core::test::FakeNetworkCmd<Input, Output>;

  explicit FamilyCmdServer(RecordingNetworkCmdFactory& factory) {
    factory.answerWith = [this](const NetworkCmdOrder& order) {
      network = std::make_shared<Network>(order.CmdAs<Input, Output>());
      network->startOnExecute = true;
      return network;
    };
  }
  bool Sent() const { return network && network->input; }
  std::string SentJson() const { return json::ToJsonStr(network->input->Value); }
  const std::string& Method() const { return network->input->ServerMethod; }
  // Ends the request with the reply record (the envelope of the family's form).
  template <class TValue>
  void Reply(TValue value) {
    network->Ok(std::make_shared<Output>(std::move(value)));
    network->Finished();
  }

  std::shared_ptr<Network> network;
};

}  // namespace game::test
