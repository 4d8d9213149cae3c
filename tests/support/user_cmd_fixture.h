#pragma once

// A GameCmdFixture for running user commands against a recording server: network commands go to
// `factory`, Capture takes the next one as a fake started when executed, Answer and Reject end
// it as the server would, and Failure reads what the command error service got.

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/protocol/cmd_family.h"
#include "game/models/protocol/user_envelope.h"
#include "support/fake_network_cmd.h"
#include "support/game_cmd_fixture.h"
#include "support/recording_network_cmd_factory.h"

namespace game::test {

// The fake network command of a user command with input TIn and output TOut.
template <class TIn, class TOut = void>
using UserNetworkCmd = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, TIn>,
                                                  FamilyCmdOutput<UserCmdFamily, TOut>>;

class UserCmdFixture : public GameCmdFixture {
 protected:
  // The next network command of the form, started when executed; empty until a command asks.
  template <class TIn, class TOut = void>
  std::shared_ptr<UserNetworkCmd<TIn, TOut>>& Capture() {
    auto network = std::make_shared<std::shared_ptr<UserNetworkCmd<TIn, TOut>>>();
    _captured = network;
    factory->answerWith = [network](const NetworkCmdOrder& order) {
      *network = std::make_shared<UserNetworkCmd<TIn, TOut>>(
          order.CmdAs<FamilyCmdInput<UserCmdFamily, TIn>, FamilyCmdOutput<UserCmdFamily, TOut>>());
      (*network)->startOnExecute = true;
      return *network;
    };
    return *network;
  }
  // A partial reply at revision 5, with the output `value` or without one.
  template <class TOut>
  static std::shared_ptr<FamilyCmdOutput<UserCmdFamily, TOut>> Answer(TOut value) {
    UserResponseDto<TOut> reply;
    reply.UserRevision = 5;
    reply.Value = std::move(value);
    return std::make_shared<FamilyCmdOutput<UserCmdFamily, TOut>>(reply);
  }
  static std::shared_ptr<FamilyCmdOutput<UserCmdFamily>> Answer() {
    UserResponseDto<> reply;
    reply.UserRevision = 5;
    return std::make_shared<FamilyCmdOutput<UserCmdFamily>>(reply);
  }
  // The server's rejection, code 40, and the end of the request.
  template <class TNetwork>
  static void Reject(TNetwork& network) {
    network.Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
    network.Finished();
  }
  // The code and message of the one failure the error service got since the last call.
  std::string Failure() {
    const auto reports = errorService->Reports();
    const size_t added = reports.size() - std::exchange(_reported, reports.size());
    if (added != 1) return "failures: " + std::to_string(added);
    try {
      std::rethrow_exception(reports.back().exception);
    } catch (const core::LogicException& e) {
      return std::to_string(e.Code()) + " " + e.what();
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  std::shared_ptr<RecordingNetworkCmdFactory> factory =
      std::make_shared<RecordingNetworkCmdFactory>();

 private:
  Slot<INetworkCmdFactory> _factorySlot{factory};
  std::shared_ptr<void> _captured;
  size_t _reported = 0;
};

}  // namespace game::test
