#pragma once

// View-side stand-ins for bindings: a dotted member path resolved as the scripted player resolves
// it (core::ResolveMember: each name a member, which ends the path, an inner view model to go on
// in, or a collection's row by its index), commands pressed and properties typed into through
// their twins, as bound controls do.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/exceptions.h"
#include "core/view_models/command.h"
#include "core/view_models/member_path.h"
#include "core/view_models/property.h"
#include "core/view_models/view_model.h"

namespace core::test {

struct TestBinder {
  // The member at `path`, by the path walk of member_path.h (rows as `Rows[2]`); a name found
  // neither as a member nor as an inner view model is KeyNotFoundException naming it.
  static IViewModelMember* Resolve(IViewModel& viewModel, std::string_view path) {
    return ResolveMember(viewModel, path);
  }

  // The twin of the property at `path`; another kind is InvalidCastException.
  template <class T>
  static std::shared_ptr<ViewProperty<T>> Bind(IViewModel& viewModel, std::string_view path) {
    auto* property = dynamic_cast<IProperty<T>*>(Resolve(viewModel, path));
    if (!property) throw base::InvalidCastException("Could not cast " + std::string(path));
    return property->GetViewProperty();
  }
};

// Presses the command at `path` (with `value` for a Command<T>).
inline void Press(IViewModel& viewModel, std::string_view path) {
  auto* command = dynamic_cast<Command<>*>(TestBinder::Resolve(viewModel, path));
  if (!command) throw base::InvalidCastException("Could not cast " + std::string(path));
  command->GetViewCommand()->Push();
}
template <class T>
void Press(IViewModel& viewModel, std::string_view path, T value) {
  auto* command = dynamic_cast<Command<T>*>(TestBinder::Resolve(viewModel, path));
  if (!command) throw base::InvalidCastException("Could not cast " + std::string(path));
  command->GetViewCommand()->Push(std::move(value));
}

// Types `value` into the property at `path`, as an input control does.
template <class T>
void Type(IViewModel& viewModel, std::string_view path, T value) {
  TestBinder::Bind<T>(viewModel, path)->Push(std::move(value));
}

}  // namespace core::test
