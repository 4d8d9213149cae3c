#pragma once

// Holds a view-model command for input components to call: InvokeCommand pushes a call into the
// command's twin when one is bound (the handler runs at the next delivery to the view-model side)
// and does nothing otherwise. CommandBinding<> is the parameterless command's binding.

#include <memory>
#include <utility>

#include "core/view_models/command.h"
#include "core/views/single_binding.h"

namespace core {

template <class T = NoArg>
class CommandBinding : public SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  void InvokeCommand(T obj) requires(!std::is_same_v<T, NoArg>) {
    if (_command) _command->Push(std::move(obj));
  }
  void InvokeCommand() requires std::is_same_v<T, NoArg> {
    if (_command) _command->Push();
  }

 protected:
  void Bind(IPathwalker& pathwalker, ISubscriber&) override {
    _command = pathwalker.FindCommand<T>(&Path);
  }
  void UnbindMembers() override { _command = nullptr; }
  // The bound command's twin, or none.
  const std::shared_ptr<ViewCommand<T>>& Command() const { return _command; }

 private:
  std::shared_ptr<ViewCommand<T>> _command;
};

}  // namespace core
