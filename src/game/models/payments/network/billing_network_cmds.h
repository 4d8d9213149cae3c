#pragma once

// The transport of the billing server's calls: a POST of the request record as JSON to the full
// address the command names, and the reply read by status (200: the reply record; another status
// whose text begins with "e": the fault record, and no reply record). The values travel bare.
// Billing calls never register with the network command coordinator and take no retries of their
// own (the failover is disabled). Their bodies carry purchase records, signatures, tokens and
// receipts: never logged.
//
//   BillingNetworkCmd<TInput, TOutput>   request BillingRequest<TInput>, output CmdOutput holding
//                                        the reply record (none when the reply gave none)
//   BillingNetworkCmd<void, TOutput>     the same without a request body

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/models/commands/cmd_input_output.h"
#include "core/models/network/failover.h"
#include "core/models/network/fault_dto.h"
#include "core/models/network/json_request.h"
#include "core/models/network/json_response.h"
#include "core/models/network/object_cmd.h"
#include "game/models/payments/network/billing_cmd_family.h"

namespace game {

// A POST of "application/json"; with a record, its JSON text is the body, written once.
template <class TDto = void>
class BillingRequest final : public core::JsonRequest<TDto> {
 public:
  BillingRequest(TDto dto, std::optional<std::string> url)
      : core::JsonRequest<TDto>(std::move(dto), std::move(url), "POST") {}
};

template <>
class BillingRequest<void> final : public core::JsonRequest<> {
 public:
  explicit BillingRequest(std::optional<std::string> url)
      : core::JsonRequest<>(std::move(url), "POST") {}
};

// The reply: status 200 gives Dto; another status whose text begins with "e" gives FaultDto
// (the text after the "e") and no Dto; any other reply gives neither.
template <class TRequest, class TDto>
class BillingResponse final : public core::JsonResponse<TRequest> {
 public:
  const json::from_result_t<TDto>& Dto() const noexcept { return _dto; }
  const std::optional<core::FaultDto>& FaultDto() const noexcept { return _faultDto; }

 protected:
  // The billing server's replies carry transactions and the store's purchase data.
  bool IsSensitive() const override { return true; }

  void OnJsonOk(TRequest& /*request*/) override {
    if (this->HttpCode() == kOkStatus) {
      _dto = this->template ParseJson<TDto>();
      return;
    }
    const auto& text = this->Json();
    if (!text || text->empty() || text->front() != 'e') {
      this->SetJson(std::nullopt);
      return;
    }
    this->SetJson(text->substr(1));
    _faultDto = this->template ParseJson<core::FaultDto>();
  }

 private:
  static constexpr int32_t kOkStatus = 200;

  json::from_result_t<TDto> _dto{};
  std::optional<core::FaultDto> _faultDto;
};

// The network command of a billing logic command.
template <class TInput, class TOutput>
class BillingNetworkCmd final
    : public core::ObjectCmd<BillingCmdFamily::CmdInput<TInput>,
                             BillingCmdFamily::CmdOutput<TOutput>, BillingRequest<TInput>,
                             BillingResponse<BillingRequest<TInput>, TOutput>> {
  using Input = BillingCmdFamily::CmdInput<TInput>;
  using Output = BillingCmdFamily::CmdOutput<TOutput>;

 public:
  explicit BillingNetworkCmd(std::shared_ptr<core::ILogicCmd<Input, Output>> cmd)
      : BillingNetworkCmd::ObjectCmd(false, std::move(cmd)) {
    this->SetFailover(std::shared_ptr<core::IHttpFailover>(core::HttpFailoverDisabled::Instance()));
  }

 protected:
  void CreateRequest(const std::shared_ptr<Input>& input) override {
    if constexpr (std::is_void_v<TInput>) {
      this->SetRequest(std::make_shared<BillingRequest<>>(input->Url));
    } else {
      this->SetRequest(std::make_shared<BillingRequest<TInput>>(input->Value, input->Url));
    }
  }
  std::shared_ptr<Output> CreateOutput() override {
    if constexpr (std::is_void_v<TOutput>) {
      return std::make_shared<Output>();
    } else {
      const auto response = this->Response();
      return std::make_shared<Output>(response ? response->Dto() : json::from_result_t<TOutput>{});
    }
  }
};

}  // namespace game
