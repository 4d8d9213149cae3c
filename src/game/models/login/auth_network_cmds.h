#pragma once

// The network commands of the authentication-server logic commands, of their two families
// (auth_cmd_family.h).
//
//   Auth      AuthCmd<>, AuthInputCmd<TInput>, AuthOutputCmd<TOutput>, AuthCmd<TInput, TOutput>:
//             the plain server request and reply with the command's own values
//   AuthExt   AuthExtCmd<>, AuthExtInputCmd<TInput>, AuthExtOutputCmd<TOutput>,
//             AuthExtCmd<TInput, TOutput>: the device-state envelope both ways (AuthRequestDto,
//             AuthResponseDto); a form without input sends the plain envelope, one without
//             output reads it
//
// Neither family registers with the network command coordinator: an authentication exchange is
// never held back or aborted with the game commands. No retries unless the logic command enables
// failover. Bodies are never logged (they carry account keys).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/exceptions.h"
#include "core/models/commands/cmd_input_output.h"
#include "core/models/network/failover.h"
#include "core/models/network/object_cmd.h"
#include "core/models/network/server_envelope.h"
#include "game/models/login/auth_cmd_family.h"
#include "game/models/login/auth_envelope.h"

namespace game {

namespace detail {

template <class TInput>
using AuthRequestOf = core::VelmoraRequest<TInput>;
// Every reply of the authentication server is sensitive: the device state, the game's keys and
// the links' credentials travel in them.
template <class TInput, class TOutput>
class AuthResponseOf final : public core::VelmoraResponse<AuthRequestOf<TInput>, TOutput> {
 protected:
  bool IsSensitive() const override { return true; }
};
template <class TInput>
using AuthCmdInputOf = std::conditional_t<std::is_void_v<TInput>, core::VelmoraCmdInput<>,
                                          core::VelmoraCmdInput<TInput>>;
template <class TOutput>
using AuthCmdOutputOf = std::conditional_t<std::is_void_v<TOutput>, core::VelmoraCmdOutput<>,
                                           core::VelmoraCmdOutput<TOutput>>;

}  // namespace detail

// The plain authentication command of each form (TInput or TOutput void: none).
template <class TInput = void, class TOutput = void>
class AuthCmd final
    : public core::ObjectCmd<detail::AuthCmdInputOf<TInput>, detail::AuthCmdOutputOf<TOutput>,
                             detail::AuthRequestOf<TInput>,
                             detail::AuthResponseOf<TInput, TOutput>> {
  using Input = detail::AuthCmdInputOf<TInput>;
  using Output = detail::AuthCmdOutputOf<TOutput>;

 public:
  explicit AuthCmd(std::shared_ptr<core::ILogicCmd<Input, Output>> cmd)
      : AuthCmd::ObjectCmd(false, std::move(cmd)) {
    this->SetFailover(std::shared_ptr<core::IHttpFailover>(core::HttpFailoverDisabled::Instance()));
  }

 protected:
  void CreateRequest(const std::shared_ptr<Input>& input) override {
    if constexpr (std::is_void_v<TInput>) {
      this->SetRequest(std::make_shared<core::VelmoraRequest<>>(input->Url, input->ServerMethod,
                                                                input->HttpMethod));
    } else {
      this->SetRequest(std::make_shared<core::VelmoraRequest<TInput>>(
          input->Value, input->Url, input->ServerMethod, input->HttpMethod));
    }
  }
  std::shared_ptr<Output> CreateOutput() override {
    if constexpr (std::is_void_v<TOutput>) {
      return std::make_shared<Output>();
    } else {
      return std::make_shared<Output>(core::OutputValue<TOutput>(this->Response()->Dto()));
    }
  }
};

template <class TInput>
using AuthInputCmd = AuthCmd<TInput, void>;
template <class TOutput>
using AuthOutputCmd = AuthCmd<void, TOutput>;

// The request of a command with device state: a POST of the envelope as the JSON body. The GET
// query form has no place for the state: NotSupportedException.
template <class TInput = void>
class AuthExtRequest final : public core::VelmoraRequest<AuthRequestDto<TInput>> {
 public:
  AuthExtRequest(AuthRequestDto<TInput> dto, std::optional<std::string> url,
                 std::string serverMethod, std::string httpMethod)
      : AuthExtRequest::VelmoraRequest(std::move(dto), std::move(url), std::move(serverMethod),
                                       PostOnly(std::move(httpMethod))) {}

 private:
  static std::string PostOnly(std::string httpMethod) {
    if (httpMethod != "POST")
      throw base::NotSupportedException("Device-state requests are sent as POST only.");
    return httpMethod;
  }
};

// The reply of a command with device state, read as the envelope with the command's output.
template <class TInput = void, class TOutput = void>
class AuthExtResponse final
    : public core::VelmoraResponse<AuthExtRequest<TInput>, AuthResponseDto<TOutput>> {
 protected:
  bool IsSensitive() const override { return true; }  // as every authentication reply
};

template <class TInput>
using AuthExtInputResponse = AuthExtResponse<TInput, void>;
template <class TOutput>
using AuthExtOutputResponse = AuthExtResponse<void, TOutput>;

// The network command of a command with device state, of each form.
template <class TInput = void, class TOutput = void>
class AuthExtCmd final
    : public core::ObjectCmd<AuthExtCmdInput<AuthRequestDto<TInput>>,
                             AuthExtCmdOutput<AuthResponseDto<TOutput>>, AuthExtRequest<TInput>,
                             AuthExtResponse<TInput, TOutput>> {
  using Input = AuthExtCmdInput<AuthRequestDto<TInput>>;
  using Output = AuthExtCmdOutput<AuthResponseDto<TOutput>>;

 public:
  explicit AuthExtCmd(std::shared_ptr<core::ILogicCmd<Input, Output>> cmd)
      : AuthExtCmd::ObjectCmd(false, std::move(cmd)) {
    this->SetFailover(std::shared_ptr<core::IHttpFailover>(core::HttpFailoverDisabled::Instance()));
  }

 protected:
  void CreateRequest(const std::shared_ptr<Input>& input) override {
    this->SetRequest(std::make_shared<AuthExtRequest<TInput>>(
        input->Value, input->Url, input->ServerMethod, input->HttpMethod));
  }
  std::shared_ptr<Output> CreateOutput() override {
    return std::make_shared<Output>(
        core::OutputValue<AuthResponseDto<TOutput>>(this->Response()->Dto()));
  }
};

template <class TInput>
using AuthExtInputCmd = AuthExtCmd<TInput, void>;
template <class TOutput>
using AuthExtOutputCmd = AuthExtCmd<void, TOutput>;

}  // namespace game
