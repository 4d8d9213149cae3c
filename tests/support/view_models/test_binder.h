#pragma once

// View-side stand-ins for bindings: a dotted member path resolved as the views' path walker does
// (each name a member, which ends the walk, or an inner view model to go on in), commands pressed
// and properties typed into through their twins, as bound controls do.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/exceptions.h"
#include "core/view_models/command.h"
#include "core/view_models/property.h"
#include "core/view_models/view_model.h"

namespace core::test {

struct TestBinder {
  // The member at `path`; a name found neither as a member nor as an inner view model is
  // KeyNotFoundException naming it.
  static IViewModelMember* Resolve(IViewModel& viewModel, std::string_view path) {
    IViewModel* current = &viewModel;
    for (;;) {
      size_t dot = path.find('.');
      std::string_view name = path.substr(0, dot);
      IViewModelMember* member = nullptr;
      if (current->TryGetMember(name, member)) return member;
      IViewModel* inner = nullptr;
      if (!current->TryGetInnerViewModel(name, inner) || !inner || dot == std::string_view::npos) {
        throw base::KeyNotFoundException(std::string(name));
      }
      current = inner;
      path = path.substr(dot + 1);
    }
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
