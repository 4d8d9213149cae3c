#pragma once

// The network commands of the families' forms (network_cmd_order.h declares the order's Make
// only). A unit that includes this header compiles the forms it uses itself (the tests of the
// network commands do); the source file that defines a logic command includes it and
// instantiates the command's form once, for every other unit:
//
//   GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::RemoveReportsIn, void);
//
// at global namespace scope. A form used but instantiated nowhere is an undefined reference at link
// time. The plain forms (no input, no output) are instantiated in network_cmd_factory.cc (the
// game-server families) and auth_network_cmd_forms.cc (the authentication and bundle families).

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "core/models/network/velmora_cmd.h"
#include "game/models/login/auth_network_cmds.h"
#include "game/models/network/game_network_cmds.h"
#include "game/models/network/network_cmd_order.h"
#include "game/models/payments/network/billing_network_cmds.h"

namespace game {

// The network command that runs a family's form; the game-server families share one.
template <CmdFamily TFamily, class TInput, class TOutput>
struct NetworkCmdOf {
  using type = FamilyGameServerCmd<TFamily, TInput, TOutput>;
};
template <class TInput, class TOutput>
struct NetworkCmdOf<BundleCmdFamily, TInput, TOutput> {
  using type = core::VelmoraCmd<TInput, TOutput>;
};
template <class TInput, class TOutput>
struct NetworkCmdOf<AuthCmdFamily, TInput, TOutput> {
  using type = AuthCmd<TInput, TOutput>;
};
template <class TInput, class TOutput>
struct NetworkCmdOf<AuthExtCmdFamily, TInput, TOutput> {
  using type = AuthExtCmd<TInput, TOutput>;
};
template <class TInput, class TOutput>
struct NetworkCmdOf<BillingCmdFamily, TInput, TOutput> {
  using type = BillingNetworkCmd<TInput, TOutput>;
};
template <CmdFamily TFamily, class TInput, class TOutput>
using NetworkCmdOf_t = typename NetworkCmdOf<TFamily, TInput, TOutput>::type;

namespace detail {
// `cmd` is the TLogicCmd the order was made for, so the downcast holds.
template <class TNetworkCmd, class TLogicCmd>
std::shared_ptr<core::INetworkCmd> MakeNetworkCmdFor(
    const std::shared_ptr<core::ILogicCmd<>>& cmd) {
  return std::make_shared<TNetworkCmd>(std::static_pointer_cast<TLogicCmd>(cmd));
}
}  // namespace detail

template <CmdFamily TFamily, class TInput, class TOutput>
NetworkCmdOrder NetworkCmdOrder::Make(
    std::shared_ptr<FamilyLogicCmd<TFamily, TInput, TOutput>> cmd) {
  return NetworkCmdOrder(TFamily::kName, !std::is_void_v<TInput>, !std::is_void_v<TOutput>,
                         TFamily::kCoordinated, std::move(cmd),
                         &detail::MakeNetworkCmdFor<NetworkCmdOf_t<TFamily, TInput, TOutput>,
                                                    FamilyLogicCmd<TFamily, TInput, TOutput>>);
}

template <CmdFamily TFamily>
NetworkCmdOrder NetworkCmdOrder::ForPlain(std::shared_ptr<FamilyLogicCmd<TFamily>> cmd) {
  return Make<TFamily, void, void>(std::move(cmd));
}

}  // namespace game

// Instantiates the network command of a form; at global namespace scope, in the form's one
// source file. A type with a comma in it goes in through an alias.
// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are a family and types, not expressions.
#define GAME_NETWORK_CMD_FORM(Family, TInput, TOutput)                                           \
  template ::game::NetworkCmdOrder game::NetworkCmdOrder::Make<::game::Family, TInput, TOutput>( \
      std::shared_ptr<::game::FamilyLogicCmd<::game::Family, TInput, TOutput>>)
// The order of a family's plain form, instantiated once for each family.
#define GAME_NETWORK_PLAIN_FORM(Family)                                             \
  template ::game::NetworkCmdOrder game::NetworkCmdOrder::ForPlain<::game::Family>( \
      std::shared_ptr<::game::FamilyLogicCmd<::game::Family>>)
// NOLINTEND(bugprone-macro-parentheses)

// Every unit that includes this header takes these from their one source file instead of
// compiling them again (a form used by several units can be named so beside its own header:
// `extern GAME_NETWORK_CMD_FORM(...);`).
extern GAME_NETWORK_PLAIN_FORM(GameCmdFamily);
extern GAME_NETWORK_PLAIN_FORM(UserCmdFamily);
extern GAME_NETWORK_PLAIN_FORM(AllianceCmdFamily);
extern GAME_NETWORK_PLAIN_FORM(AuthCmdFamily);
extern GAME_NETWORK_PLAIN_FORM(AuthExtCmdFamily);
extern GAME_NETWORK_PLAIN_FORM(BundleCmdFamily);
extern GAME_NETWORK_CMD_FORM(GameCmdFamily, std::string, void);
