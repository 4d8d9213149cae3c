#pragma once

// The network commands of game-server logic commands: the signed GameRequest, the verified
// GameResponse, and the game server's own failover when failover is on. Coordinated.
//
// GameServerCmd<TCmdInput, TCmdOutput> serves every family: the request carries the input's
// Value (nothing for an input without one) and is always POST, whatever method the input
// names; the output holds the reply read as the output's Value type (nothing for an output
// without one). A reply without a value (an output-cached run gets none) gives a holder empty
// (std::optional<Record>) and any other type its empty value (a default record, "").
//
//   GameCmd<>                  no value either way
//   GameInputCmd<TInput>       the input's Value as the JSON body
//   GameOutputCmd<TOutput>     the reply read as TOutput
//   GameCmd<TInput, TOutput>   both
//
// The user and alliance families send their envelope as the value, the command's own input
// under its "o", and hand the logic command the whole reply envelope, also when the command
// has no output value of its own: UserCmd<TInput, TOutput> sends UserRequestDto<TInput> and
// reads UserResponseDto<TOutput>; AllianceCmd likewise with the alliance envelope.

#include <memory>
#include <type_traits>
#include <utility>

#include "core/app/services.h"
#include "core/models/commands/cmd_input_output.h"
#include "core/models/network/failover.h"
#include "core/models/network/json_response.h"
#include "core/models/network/object_cmd.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/network/game_request.h"
#include "game/models/network/game_response.h"
#include "game/models/network/game_server_failover.h"
#include "game/models/protocol/alliance_envelope.h"
#include "game/models/protocol/cmd_family.h"
#include "game/models/protocol/user_envelope.h"
#include "logging/log_manager.h"

namespace game {

namespace detail {
// The type of T::Value; void when T has none.
template <class T>
struct ValueOf {
  using type = void;
};
template <class T>
requires requires { &T::Value; }
struct ValueOf<T> {
  using type = std::remove_cvref_t<decltype(std::declval<T&>().Value)>;
};
template <class T>
using ValueOf_t = typename ValueOf<T>::type;

logging::ILog& GameCmdLog();
}  // namespace detail

template <class TCmdInput, class TCmdOutput, class TRequest, class TResponse>
class BaseGameCmd : public core::ObjectCmd<TCmdInput, TCmdOutput, TRequest, TResponse> {
 public:
  // On: the game server's failover; without that service registered the command is sent once,
  // as with failover off, and a warning says so.
  void SetFailover(bool enabled) override {
    std::shared_ptr<core::IHttpFailover> policy;
    if (enabled) {
      policy = _failover.Get();
      if (!policy) {
        detail::GameCmdLog().Warn(base::Format(
            "{0}: no game-server failover registered, sending without retries", this->Tag()));
      }
    }
    if (!policy) policy = core::HttpFailoverDisabled::Instance();
    core::HttpCmd<TRequest, TResponse>::SetFailover(std::move(policy));
  }

 protected:
  explicit BaseGameCmd(std::shared_ptr<core::ILogicCmd<TCmdInput, TCmdOutput>> cmd)
      : core::ObjectCmd<TCmdInput, TCmdOutput, TRequest, TResponse>(true, std::move(cmd)) {}

 private:
  core::Dep<GameServerHttpFailover> _failover = core::Pull<GameServerHttpFailover>();
};

template <class TCmdInput, class TCmdOutput>
class GameServerCmd final
    : public BaseGameCmd<
          TCmdInput, TCmdOutput, GameRequest<detail::ValueOf_t<TCmdInput>>,
          GameResponse<GameRequest<detail::ValueOf_t<TCmdInput>>, detail::ValueOf_t<TCmdOutput>>> {
  using TInput = detail::ValueOf_t<TCmdInput>;
  using TOutput = detail::ValueOf_t<TCmdOutput>;
  using Request = GameRequest<TInput>;

 public:
  explicit GameServerCmd(std::shared_ptr<core::ILogicCmd<TCmdInput, TCmdOutput>> cmd)
      : GameServerCmd::BaseGameCmd(std::move(cmd)) {}

 protected:
  void CreateRequest(const std::shared_ptr<TCmdInput>& input) override {
    if constexpr (std::is_void_v<TInput>) {
      this->SetRequest(std::make_shared<Request>(input->Url, input->ServerMethod));
    } else {
      this->SetRequest(std::make_shared<Request>(input->Value, input->Url, input->ServerMethod));
    }
  }
  std::shared_ptr<TCmdOutput> CreateOutput() override {
    if constexpr (std::is_void_v<TOutput>) {
      return std::make_shared<TCmdOutput>();
    } else {
      return std::make_shared<TCmdOutput>(core::OutputValue<TOutput>(this->Response()->Dto()));
    }
  }
};

// The network command of a game-server family's form.
template <CmdFamily TFamily, class TInput = void, class TOutput = void>
using FamilyGameServerCmd =
    GameServerCmd<FamilyCmdInput<TFamily, TInput>, FamilyCmdOutput<TFamily, TOutput>>;

template <class TInput = void, class TOutput = void>
using GameCmd = FamilyGameServerCmd<GameCmdFamily, TInput, TOutput>;
template <class TInput>
using GameInputCmd = GameCmd<TInput, void>;
template <class TOutput>
using GameOutputCmd = GameCmd<void, TOutput>;

template <class TInput = void>
using UserRequest = GameRequest<UserRequestDto<TInput>>;
template <class TInput = void, class TOutput = void>
using UserResponse = GameResponse<UserRequest<TInput>, UserResponseDto<TOutput>>;
template <class TInput>
using UserInputResponse = UserResponse<TInput, void>;
template <class TOutput>
using UserOutputResponse = UserResponse<void, TOutput>;

template <class TInput = void, class TOutput = void>
using UserCmd = FamilyGameServerCmd<UserCmdFamily, TInput, TOutput>;
template <class TInput>
using UserInputCmd = UserCmd<TInput, void>;
template <class TOutput>
using UserOutputCmd = UserCmd<void, TOutput>;

template <class TInput = void>
using AllianceGameRequest = GameRequest<AllianceRequestDto<TInput>>;
template <class TInput = void, class TOutput = void>
using AllianceResponse = GameResponse<AllianceGameRequest<TInput>, AllianceResponseDto<TOutput>>;
template <class TInput>
using AllianceInputResponse = AllianceResponse<TInput, void>;
template <class TOutput>
using AllianceOutputResponse = AllianceResponse<void, TOutput>;

template <class TInput = void, class TOutput = void>
using AllianceCmd = FamilyGameServerCmd<AllianceCmdFamily, TInput, TOutput>;
template <class TInput>
using AllianceInputCmd = AllianceCmd<TInput, void>;
template <class TOutput>
using AllianceOutputCmd = AllianceCmd<void, TOutput>;

}  // namespace game
