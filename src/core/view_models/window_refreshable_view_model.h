#pragma once

// The base of a window's view model filled from the guarded model. The window hands over its
// navigation at every opening (SetNavigation); the view binds its close button to the command
// `Close`, which runs OnClose, whose default closes the navigation (an override replaces the
// closing). Main thread, like every view model.

#include <memory>
#include <typeinfo>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/type_name.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/refreshable_view_model.h"
#include "core/view_models/view_model.h"
#include "core/view_models/window_simple_view_model.h"

namespace core {

namespace detail {
// The navigation converted to TNavigation; empty stays empty, another class is
// InvalidCastException.
template <class TNavigation>
std::shared_ptr<TNavigation> CastNavigation(std::shared_ptr<INavigation> navigation) {
  if (!navigation) return nullptr;
  auto typed = std::dynamic_pointer_cast<TNavigation>(navigation);
  if (!typed) {
    const INavigation& given = *navigation;
    throw base::InvalidCastException(
        base::Format("Unable to cast object of type '{0}' to type '{1}'.",
                     base::TypeName(typeid(given), true), base::FullTypeName<TNavigation>()));
  }
  return typed;
}
}  // namespace detail

template <class TNavigation, class TReadModel,
          class TSubscriber = RefreshableViewModelSubscriber<TReadModel>>
class WindowRefreshableViewModel : public RootRefreshableViewModel<TReadModel, TSubscriber>,
                                   public virtual IWindowViewModel {
  static_assert(std::is_base_of_v<INavigation, TNavigation>, "TNavigation is a navigation");
  using Base = RootRefreshableViewModel<TReadModel, TSubscriber>;

 public:
  VIEW_MODEL(WindowRefreshableViewModel, Base, VM_COMMAND(Close))

  // An empty navigation is stored as empty; one not convertible to TNavigation is
  // InvalidCastException, and nothing is stored.
  void SetNavigation(std::shared_ptr<INavigation> navigation) override {
    _navigation = detail::CastNavigation<TNavigation>(std::move(navigation));
  }

  // The navigation of the current opening; empty before the first.
  const std::shared_ptr<TNavigation>& Navigation() const noexcept { return _navigation; }

  void Close() { OnClose(); }

 protected:
  // Closes the navigation; without one InvalidOperationException.
  virtual void OnClose() {
    if (!_navigation) detail::ThrowNoNavigation(typeid(*this));
    _navigation->Close();
  }

 private:
  std::shared_ptr<TNavigation> _navigation;
};

}  // namespace core
