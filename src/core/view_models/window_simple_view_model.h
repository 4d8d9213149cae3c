#pragma once

// The base of a window's view model without a refresh from the model. The window hands over its
// navigation at every opening (SetNavigation); the view binds its close button to the command
// `Close`, which runs OnClose and then closes the navigation. Main thread, like every view model.

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/type_name.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/view_model.h"

namespace core {

namespace detail {
// A window view model closing before any navigation was handed over.
[[noreturn]] inline void ThrowNoNavigation(const std::type_info& viewModel) {
  throw base::InvalidOperationException(
      base::Format("{0} has no navigation to close", base::TypeName(viewModel, false)));
}
}  // namespace detail

template <class TNavigation>
class WindowSimpleViewModel : public RootSimpleViewModel, public virtual IWindowViewModel {
  static_assert(std::is_base_of_v<INavigation, TNavigation>, "TNavigation is a navigation");

 public:
  VIEW_MODEL(WindowSimpleViewModel, RootSimpleViewModel, VM_COMMAND(Close))

  // The navigation must be of the class TNavigation itself, not of one derived from it: an empty
  // one is ArgumentNullException "navigation", another class InvalidOperationException. Nothing
  // is stored then.
  void SetNavigation(std::shared_ptr<INavigation> navigation) override {
    if (!navigation) throw base::ArgumentNullException("navigation");
    const INavigation& given = *navigation;
    if (typeid(given) != typeid(TNavigation)) {
      throw base::InvalidOperationException("Specified navigation must be of type " +
                                            base::ShortTypeName<TNavigation>() + " but is " +
                                            base::TypeName(typeid(given), false) + ".");
    }
    // A dynamic cast: TNavigation may reach INavigation through a virtual base.
    _navigation = std::dynamic_pointer_cast<TNavigation>(std::move(navigation));
  }

  // The navigation of the current opening; empty before the first.
  const std::shared_ptr<TNavigation>& Navigation() const noexcept { return _navigation; }

  // OnClose, then the navigation closes. Without a navigation InvalidOperationException.
  void Close() {
    OnClose();
    if (!_navigation) detail::ThrowNoNavigation(typeid(*this));
    _navigation->Close();
  }

 protected:
  virtual void OnClose() {}

 private:
  std::shared_ptr<TNavigation> _navigation;
};

}  // namespace core
