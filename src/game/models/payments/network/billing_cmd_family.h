#pragma once

// The family of the billing server's logic commands; their network commands are in
// billing_network_cmds.h.

#include <string_view>

#include "core/models/commands/cmd_input_output.h"
#include "json/json_main.h"

namespace game {

namespace detail {

template <class TOutput>
struct BillingCmdOutputOf {
  using type = core::CmdOutput<json::from_result_t<TOutput>>;
};
template <>
struct BillingCmdOutputOf<void> {
  using type = core::CmdOutput<>;
};

}  // namespace detail

// The billing server's calls: values bare, not coordinated.
struct BillingCmdFamily {
  static constexpr std::string_view kName = "Billing";
  static constexpr bool kCoordinated = false;

  template <class TInput>
  using RequestDto = TInput;
  template <class TOutput>
  using ResponseDto = TOutput;
  template <class TRequestDto>
  using CmdInput = core::CmdInput<TRequestDto>;
  // The reply record as the reader gives it: none when the reply had none.
  template <class TResponseDto>
  using CmdOutput = typename detail::BillingCmdOutputOf<TResponseDto>::type;
};

}  // namespace game
