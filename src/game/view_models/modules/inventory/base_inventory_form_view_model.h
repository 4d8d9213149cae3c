#pragma once

// The base inventory screen as a whole window: the root view model of a form that works on the
// player's items. It takes the navigation the window service opened it with and closes it with
// the command Close. The trader's form derives from it.
//
// Threads: main thread only, as every view model.

#include <memory>
#include <utility>

#include "core/view_models/navigation/navigation.h"
#include "core/view_models/view_model.h"
#include "core/view_models/window_refreshable_view_model.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/view_models/modules/inventory/base_inventory_view_model.h"

namespace game {

template <class TNavigation>
class BaseInventoryFormViewModel : public BaseInventoryViewModel,
                                   public virtual core::IWindowViewModel {
  static_assert(std::is_base_of_v<core::INavigation, TNavigation>, "TNavigation is a navigation");

 public:
  VIEW_MODEL(BaseInventoryFormViewModel, BaseInventoryViewModel, VM_COMMAND(Close))

  // An empty navigation is stored as empty; one not convertible to TNavigation is
  // InvalidCastException, and nothing is stored.
  void SetNavigation(std::shared_ptr<core::INavigation> navigation) override {
    _navigation = core::detail::CastNavigation<TNavigation>(std::move(navigation));
  }

  // The navigation of the current opening; empty before the first.
  const std::shared_ptr<TNavigation>& Navigation() const noexcept { return _navigation; }

  // Closes the stored navigation, by the navigation's own state rules; without one
  // InvalidOperationException.
  virtual void Close() {
    if (!_navigation) core::detail::ThrowNoNavigation(typeid(*this));
    _navigation->Close();
  }

 protected:
  BaseInventoryFormViewModel() = default;

 private:
  std::shared_ptr<TNavigation> _navigation;
};

}  // namespace game
