#pragma once

// Commands: actions of a view model that views invoke through ToViewModelQueue. A view pushes the
// command's twin; the press waits as an input and the handler runs at the frame's input step on
// the main thread. Equal inputs collapse, so a parameterless command runs once however often it is
// pressed between two input steps, and a Command<T> once per distinct value, in the order of the
// last press of each. `Command<>` takes no argument, `Command<T>` one.
//
// Ownership: the view model's member table owns its commands (made once, at the first enable);
// the twin is shared with bindings and points back by a raw pointer the command's destructor
// clears. Handlers reach their view model through a weak_ptr.
// Threads: the twin's Push from any thread (the queue locks); the handler runs on the main thread.

#include <functional>
#include <memory>
#include <utility>

#include "core/app/services.h"
#include "core/view_models/queue_roles.h"
#include "core/view_models/to_view_model_queue.h"

namespace core {

template <class T = NoArg>
class Command;

// The view side of a command.
template <class T = NoArg>
class ViewCommand final : public IToViewModel<T>,
                          public std::enable_shared_from_this<ViewCommand<T>> {
 public:
  explicit ViewCommand(Command<T>& command) : _command(&command) {}
  ViewCommand(const ViewCommand&) = delete;
  ViewCommand& operator=(const ViewCommand&) = delete;

  void Push(T value) final {
    _toViewModelQueue->Enqueue<T>(this->shared_from_this(), std::move(value));
  }
  // The parameterless press; every press is the same input.
  void Push() requires std::is_same_v<T, NoArg> { Push(NoArg{}); }
  IFromView<T>* Member() const noexcept final;

  void Detach() noexcept { _command = nullptr; }

 private:
  Command<T>* _command;
  std::shared_ptr<ToViewModelQueue> _toViewModelQueue = PullRequired<ToViewModelQueue>().Get();
};

template <class T>
class Command final : public IViewModelMember, public IFromView<T> {
 public:
  using Handler = std::conditional_t<std::is_same_v<T, NoArg>, std::function<void()>,
                                     std::function<void(const T&)>>;

  explicit Command(Handler handler) : _handler(std::move(handler)) {}
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;
  ~Command() override { _viewCommand->Detach(); }

  const std::shared_ptr<ViewCommand<T>>& GetViewCommand() const noexcept { return _viewCommand; }

  // From ToViewModelQueue: runs the handler (a parameterless one ignores the argument).
  void Pull(const T& value) final {
    if constexpr (std::is_same_v<T, NoArg>) {
      (void)value;
      _handler();
    } else {
      _handler(value);
    }
  }

 private:
  Handler _handler;
  std::shared_ptr<ViewCommand<T>> _viewCommand = std::make_shared<ViewCommand<T>>(*this);
};

template <class T>
IFromView<T>* ViewCommand<T>::Member() const noexcept {
  return _command;
}

}  // namespace core
