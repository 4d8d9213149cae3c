#pragma once

// The hero's name and appearance commands, answered by the test: every order of either becomes
// a fake network command, kept in `names` or `appearances` in the order made, and Sent() reads
// what went out ("Hero.ChangeName {"n":"Rowan"}") when asked, since the input arrives when the
// command starts. AnswerRest accepts every command the test left running: the recording network
// never answers. Test thread.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/hero/commands/change_appearance_cmd.h"
#include "game/models/gameplay/modules/hero/commands/change_name_cmd.h"
#include "game/models/protocol/user_envelope.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/recording_network_cmd_factory.h"

namespace game::test {

class HeroCmdServer {
 public:
  using Output = UserCmdOutput<UserResponseDto<>>;
  using NameInput = UserCmdInput<UserRequestDto<ChangeNameIn>>;
  using AppearanceInput = UserCmdInput<UserRequestDto<ChangeAppearanceIn>>;
  using NameNetwork = core::test::FakeNetworkCmd<NameInput, Output>;
  using AppearanceNetwork = core::test::FakeNetworkCmd<AppearanceInput, Output>;

  // Takes over the factory's answers.
  explicit HeroCmdServer(RecordingNetworkCmdFactory& factory) {
    factory.answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto cmd = order.CmdAs<NameInput, Output>()) return Keep(names, cmd, "Hero.ChangeName");
      if (auto cmd = order.CmdAs<AppearanceInput, Output>()) {
        return Keep(appearances, cmd, "Hero.ChangeAppearance");
      }
      return nullptr;
    };
  }

  // Each command's method and input, in the order the commands were made.
  std::vector<std::string> Sent() const {
    std::vector<std::string> texts;
    for (const auto& order : _orders) texts.push_back(order.method + " " + order.input());
    return texts;
  }
  // Each command's method only.
  std::vector<std::string> Methods() const {
    std::vector<std::string> methods;
    for (const auto& order : _orders) methods.push_back(order.method);
    return methods;
  }
  // Forgets what went out so far (the commands stay to be answered).
  void ClearSent() { _orders.clear(); }

  // Completes the command: accepted with an empty reply, or refused with a logic error.
  template <class TNetwork>
  void Answer(TNetwork& network, bool accept) {
    if (accept) {
      network.Ok(std::make_shared<Output>(UserResponseDto<>()));
    } else {
      network.Error(std::make_exception_ptr(core::LogicException(5, "refused")));
    }
    network.Finished();
    _answered.insert(&network);
  }
  // Accepts every command not answered yet.
  void AnswerRest() {
    for (const auto& network : names) {
      if (!_answered.count(network.get())) Answer(*network, true);
    }
    for (const auto& network : appearances) {
      if (!_answered.count(network.get())) Answer(*network, true);
    }
  }

  std::vector<std::shared_ptr<NameNetwork>> names;
  std::vector<std::shared_ptr<AppearanceNetwork>> appearances;

 private:
  struct Order {
    std::string method;
    std::function<std::string()> input;
  };

  template <class TNetwork, class TCmd>
  std::shared_ptr<core::INetworkCmd> Keep(std::vector<std::shared_ptr<TNetwork>>& kept,
                                          const TCmd& cmd, std::string method) {
    auto network = std::make_shared<TNetwork>(cmd);
    network->startOnExecute = true;
    kept.push_back(network);
    _orders.push_back({std::move(method), [raw = network.get()] {  // kept above
                         return raw->input ? json::ToJsonStr(raw->input->Value.Value)
                                           : std::string();
                       }});
    return network;
  }

  std::vector<Order> _orders;
  std::set<const void*> _answered;
};

}  // namespace game::test
