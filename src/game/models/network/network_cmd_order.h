#pragma once

// A logic command's order for a network command (network_cmd_factory.h answers it). The command
// forms describe their order here and hand it to the factory, which they know by declaration
// only, so a unit that defines or runs a command need not compile the factory's interface.

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/models/commands/cmd_interfaces.h"
#include "core/models/commands/network_cmd.h"
#include "game/models/login/auth_cmd_family.h"
#include "game/models/protocol/cmd_family.h"

namespace game {

class INetworkCmdFactory;

// The logic command of a family's form.
template <CmdFamily TFamily, class TInput = void, class TOutput = void>
using FamilyLogicCmd =
    core::ILogicCmd<FamilyCmdInput<TFamily, TInput>, FamilyCmdOutput<TFamily, TOutput>>;

// One logic command's order for a network command: its family and form, the command itself,
// and how the family's network command is made for it.
class NetworkCmdOrder {
 public:
  template <CmdFamily TFamily, class TInput, class TOutput>
  static NetworkCmdOrder For(std::shared_ptr<FamilyLogicCmd<TFamily, TInput, TOutput>> cmd) {
    if constexpr (std::is_void_v<TInput> && std::is_void_v<TOutput>) {
      return ForPlain<TFamily>(std::move(cmd));
    } else {
      return Make<TFamily, TInput, TOutput>(std::move(cmd));
    }
  }

  std::string_view Family() const noexcept { return _family; }
  bool HasInput() const noexcept { return _hasInput; }
  bool HasOutput() const noexcept { return _hasOutput; }
  // Whether the family's network command registers with the network command coordinator.
  bool Coordinated() const noexcept { return _coordinated; }
  const std::shared_ptr<core::ILogicCmd<>>& Cmd() const noexcept { return _cmd; }
  // The logic command as the network command holds it; none when it has other step types.
  template <class TCmdInput, class TCmdOutput>
  std::shared_ptr<core::ILogicCmd<TCmdInput, TCmdOutput>> CmdAs() const {
    return std::dynamic_pointer_cast<core::ILogicCmd<TCmdInput, TCmdOutput>>(_cmd);
  }

  // A new network command of the family's kind, bound to the logic command.
  std::shared_ptr<core::INetworkCmd> MakeNetworkCmd() const { return _make(_cmd); }

 private:
  using MakeFn = std::shared_ptr<core::INetworkCmd> (*)(const std::shared_ptr<core::ILogicCmd<>>&);

  NetworkCmdOrder(std::string_view family, bool hasInput, bool hasOutput, bool coordinated,
                  std::shared_ptr<core::ILogicCmd<>> cmd, MakeFn make)
      : _family(family),
        _hasInput(hasInput),
        _hasOutput(hasOutput),
        _coordinated(coordinated),
        _cmd(std::move(cmd)),
        _make(make) {}

  // Defined in network_cmd_forms.h: the unit that defines a logic command instantiates its
  // form there (GAME_NETWORK_CMD_FORM), so the units that only make or run the command never
  // compile the family's network command.
  template <CmdFamily TFamily, class TInput, class TOutput>
  static NetworkCmdOrder Make(std::shared_ptr<FamilyLogicCmd<TFamily, TInput, TOutput>> cmd);
  // The order of a family's plain form (no input, no output), instantiated once for every
  // family (network_cmd_forms.h says where).
  template <CmdFamily TFamily>
  static NetworkCmdOrder ForPlain(std::shared_ptr<FamilyLogicCmd<TFamily>> cmd);

  std::string_view _family;
  bool _hasInput;
  bool _hasOutput;
  bool _coordinated;
  std::shared_ptr<core::ILogicCmd<>> _cmd;
  MakeFn _make;
};

// The network command `factory` makes for `order` (INetworkCmdFactory::Create).
std::shared_ptr<core::INetworkCmd> CreateNetworkCmdFor(const INetworkCmdFactory& factory,
                                                       const NetworkCmdOrder& order);

}  // namespace game
