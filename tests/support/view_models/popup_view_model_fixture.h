#pragma once

// A fixture for the view models of popups: the NavigationFixture's recording window services and
// analytics stand-in, the real view queues, a FakeLocalization in the localisation slot and a
// frame pump in the main loop's order. Show(viewModel, navigation) opens the navigation, hands
// it to the view model and enables it, as a window service does.

#include <memory>

#include "core/app/localization.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/view_models/fake_localization.h"
#include "support/view_models/navigation_fixture.h"

namespace core::test {

class PopupViewModelFixture : public NavigationFixture {
 protected:
  PopupViewModelFixture() {
    Add<ToViewQueue>(toViewQueue);
    Add<ToViewModelQueue>(toViewModelQueue);
    WithLoggingServices();
  }

  // Main-thread actions, notices to the views, the views' inputs to the view models.
  void Frame() {
    PumpMainThread();
    toViewQueue->Dispatch();
    toViewModelQueue->Dispatch();
  }

  template <class TViewModel, class TNavigation>
  void Show(TViewModel& viewModel, const std::shared_ptr<TNavigation>& navigation) {
    navigation->Open();
    PumpMainThread();
    viewModel.SetNavigation(navigation);
    viewModel.Enable();
  }

  std::shared_ptr<ToViewQueue> toViewQueue = std::make_shared<ToViewQueue>();
  std::shared_ptr<ToViewModelQueue> toViewModelQueue = std::make_shared<ToViewModelQueue>();
  std::shared_ptr<FakeLocalization> localization = std::make_shared<FakeLocalization>();
  test_support::LogCapture logs;

 private:
  ScopedService<ILocalization> _localizationSlot{localization};
};

}  // namespace core::test
