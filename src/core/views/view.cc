/*
 * Runs the item view's data context on calls from outside: SetViewModel makes it, Enable and
 * Disable need it and throw without one, and Reset drops it.
 */
#include "core/views/view.h"

#include <utility>

namespace core {

std::string ViewScreenTextLine(const platform::engine::Component& view) {
  return view.Name() + " (" + base::TypeName(typeid(view), false) + ")";
}

void View<void>::SetViewModel(std::shared_ptr<IRootViewModel> viewModel) {
  if (_dataContext) _dataContext->Clear();
  _dataContext = core::DataContext<IRootViewModel>::Make(*this, std::move(viewModel), true);
}

void View<void>::Enable() {
  Owner().SetActive(true);
  if (_dataContext) {
    _dataContext->Enable();
  } else {
    throw base::InvalidOperationException("Context wasn't set.");
  }
}

void View<void>::Disable() {
  if (_dataContext) {
    _dataContext->Disable();
  } else {
    throw base::InvalidOperationException("Context wasn't set.");
  }
  // Reached only with a context; without one, the throw above leaves the object as it was.
  Owner().SetActive(false);
}

void View<void>::Reset() {
  // A second Reset finds no context and returns here.
  if (!_dataContext) return;
  _dataContext->Unbind();
  _dataContext->Clear();
  _dataContext.reset();
}

void View<void>::OnDestroy() {
  if (_dataContext) _dataContext->Clear();
}

}  // namespace core
