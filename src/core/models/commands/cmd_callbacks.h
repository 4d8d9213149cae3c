#pragma once

// The fluent callback setters that every command shares.

#include <type_traits>
#include <utility>

#include "core/models/commands/cmd_notifier.h"

namespace core {

// TOwner is the command base that holds the command's CmdNotifier<TCmd> and lends it to this
// class (a friend) through Notifier(); the setters return the command, TCmd, which derives from
// TOwner. Each callback can be set once; a handler takes the command (TCmd&) or nothing.
// A command callback from a handler that takes the command or nothing: a handler without
// arguments is wrapped in one that ignores the command; an empty one stays empty, so that the
// notifier rejects it.
template <class TCmd, class F>
typename CmdNotifier<TCmd>::Action ToCmdAction(F&& handler) {
  using Action = typename CmdNotifier<TCmd>::Action;
  if constexpr (std::is_invocable_v<F&, TCmd&>) {
    return Action(std::forward<F>(handler));
  } else {
    static_assert(std::is_invocable_v<F&>, "a handler takes the command or nothing");
    if constexpr (std::is_constructible_v<bool, const F&>) {
      if (!static_cast<bool>(handler)) return Action();
    }
    return [f = std::forward<F>(handler)](TCmd&) mutable { f(); };
  }
}

template <class TCmd, class TOwner>
class CmdCallbacks {
 public:
  template <class F>
  TCmd& IfStarting(F&& handler) {
    return Set(&CmdNotifier<TCmd>::SetOnStarting, std::forward<F>(handler));
  }
  template <class F>
  TCmd& IfOk(F&& handler) {
    return Set(&CmdNotifier<TCmd>::SetOnOk, std::forward<F>(handler));
  }
  template <class F>
  TCmd& IfError(F&& handler) {
    return Set(&CmdNotifier<TCmd>::SetOnError, std::forward<F>(handler));
  }
  template <class F>
  TCmd& IfFinished(F&& handler) {
    return Set(&CmdNotifier<TCmd>::SetOnFinished, std::forward<F>(handler));
  }

  // Callbacks delivered from now on run on the announcing thread.
  TCmd& SwitchNotifierToSyncMode() noexcept {
    Owner().Notifier().SwitchToSyncMode();
    return Cmd();
  }

 protected:
  CmdCallbacks() = default;

 private:
  using Action = typename CmdNotifier<TCmd>::Action;

  TOwner& Owner() noexcept { return static_cast<TOwner&>(*this); }
  TCmd& Cmd() noexcept { return static_cast<TCmd&>(Owner()); }

  template <class F>
  TCmd& Set(void (CmdNotifier<TCmd>::*setter)(Action), F&& handler) {
    (Owner().Notifier().*setter)(ToCmdAction<TCmd>(std::forward<F>(handler)));
    return Cmd();
  }
};

}  // namespace core
