#pragma once

// Answers one kind of authentication-server link command of the screens' tests by hand: the
// network factory's answer for that command is a fake network command kept in `sent`, every
// other order gets none (the factory's inert one). The test accepts or refuses the oldest
// link; RefuseAll ends the links still waiting, for a test's TearDown, so that none outlives it.
// AuthLinkServices holds the services such a link needs.

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "core/models/commands/i_error_classifier.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/network/logic_exception.h"
#include "core/models/settings/build_settings.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/login/auth_cmd_family.h"
#include "game/models/login/auth_envelope.h"
#include "game/models/network/network_cmd_factory.h"
#include "support/fake_error_classifier.h"
#include "support/fake_network_cmd.h"
#include "support/queued_executor.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/scoped_service.h"

namespace game::test {

template <class TIn, class TOut>
class AuthLinkCmdServer {
 public:
  using In = FamilyCmdInput<AuthExtCmdFamily, TIn>;
  using Out = FamilyCmdOutput<AuthExtCmdFamily, TOut>;
  using Network = core::test::FakeNetworkCmd<In, Out>;

  // For the factory's answerWith.
  std::shared_ptr<core::INetworkCmd> Answer(const NetworkCmdOrder& order) {
    auto cmd = order.CmdAs<In, Out>();
    if (!cmd) return nullptr;
    auto network = std::make_shared<Network>(cmd);
    network->startOnExecute = true;
    sent.push_back(network);
    return network;
  }

  // The oldest link waiting is answered with `value` and no chain.
  void Accept(TOut value) {
    AuthResponseDto<TOut> reply;
    reply.Value = std::move(value);
    const std::shared_ptr<Network> network = Take();
    network->Ok(std::make_shared<Out>(reply));
    network->Finished();
  }
  // The oldest link waiting is refused with `code`.
  void Refuse(int32_t code) {
    const std::shared_ptr<Network> network = Take();
    network->Error(std::make_exception_ptr(core::LogicException(code, "refused")));
    network->Finished();
  }
  void RefuseAll() {
    while (!sent.empty()) Refuse(-1);
  }

  std::vector<std::shared_ptr<Network>> sent;

 private:
  std::shared_ptr<Network> Take() {
    std::shared_ptr<Network> network = sent.front();
    sent.erase(sent.begin());
    return network;
  }
};

// The services a link command pulls in a screen's test: the executor its transport runs on (run
// by the test), an authentication address nothing reaches (the fake commands answer), the error
// classifier and a recording error service. A fixture member declared before the screens.
class AuthLinkServices {
 public:
  core::test::QueuedExecutor executor;

 private:
  core::test::ScopedService<base::IExecutor> _executorSlot{
      std::shared_ptr<base::IExecutor>(&executor, [](auto*) {})};
  core::test::ScopedService<core::ClientSettingsService> _buildSlot{
      core::ClientSettingsService::Create([] {
        auto build = std::make_shared<core::BuildSettings>();
        build->AuthUrl = "http://127.0.0.1:9/auth";
        return build;
      }())};
  core::test::ScopedService<core::IErrorClassifier> _classifierSlot{
      std::make_shared<core::test::FakeErrorClassifier>()};
  core::test::ScopedService<core::ILogicCmdErrorService> _errorsSlot{
      std::make_shared<core::test::RecordingLogicCmdErrorService>()};
};

}  // namespace game::test
