#pragma once

// A command fixture (ModulesUserCmdFixture or one derived from it) for the view models of popups
// that send commands: the popup and the
// notification window services are recording ones over the fixture's fake main thread (Drain()
// runs their steps), the view queues are real, texts come from `localization`, addresses go to
// `urls` and the store rating page to `virality`. Network commands go to `factory` as in the
// command fixtures. The window services are shut down with the fixture, which ends the cycles of
// requests that hold their navigations.

#include <memory>
#include <string>

#include "core/app/localization.h"
#include "core/view_models/navigation/window_service.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "game/view_models/common/url_service.h"
#include "game/view_models/common/virality_service.h"
#include "support/modules_user_cmd_fixture.h"
#include "support/recording_url_service.h"
#include "support/scoped_service.h"
#include "support/view_models/fake_localization.h"
#include "support/view_models/recording_window_service.h"

namespace game::test {

class RecordingViralityService final : public IViralityService {
 public:
  void RateUs() override { ++rated; }
  int rated = 0;
};

template <class TCmdFixture>
class WithPopupServices : public TCmdFixture {
 protected:
  template <class T>
  using Slot = core::test::ScopedService<T>;
  using WindowRecord = core::test::RecordingWindowService::Record;

  WithPopupServices();
  ~WithPopupServices() override;

  // Runs the main-thread steps queued so far, as a frame does.
  void Drain() { this->events->Drain(); }

  // The name of the window on top of the popup chain; "" when none.
  std::string TopPopup() const {
    auto top = popups->Current();
    return top ? top->Name() : "";
  }

  std::shared_ptr<core::ToViewQueue> toViewQueue = std::make_shared<core::ToViewQueue>();
  std::shared_ptr<core::ToViewModelQueue> toViewModelQueue =
      std::make_shared<core::ToViewModelQueue>();
  std::shared_ptr<core::test::FakeLocalization> localization =
      std::make_shared<core::test::FakeLocalization>();
  std::shared_ptr<RecordingUrlService> urls = std::make_shared<RecordingUrlService>();
  std::shared_ptr<RecordingViralityService> virality = std::make_shared<RecordingViralityService>();
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Form, this->events);
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Popup, this->events);
  std::shared_ptr<core::test::RecordingWindowService> notifications =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Notification, this->events);

 private:
  Slot<core::ToViewQueue> _toViewSlot{toViewQueue};
  Slot<core::ToViewModelQueue> _toViewModelSlot{toViewModelQueue};
  Slot<core::ILocalization> _localizationSlot{localization};
  Slot<IUrlService> _urlSlot{urls};
  Slot<core::IFormService> _formSlot{forms};
  Slot<core::IPopupService> _popupSlot{popups};
  Slot<core::INotificationWindowService> _notificationSlot{notifications};

 protected:
  // Registered by a test that wants the store page: the rate-us popup pulls it optional.
  std::unique_ptr<Slot<IViralityService>> viralitySlot;
};

// Out of the class, so that the instantiation over ModulesUserCmdFixture is made once, in
// popup_cmd_fixture.cc.
template <class TCmdFixture>
WithPopupServices<TCmdFixture>::WithPopupServices() = default;

template <class TCmdFixture>
WithPopupServices<TCmdFixture>::~WithPopupServices() {
  auto& events = *this->events;
  events.Drain();
  for (const auto& service : {forms, popups, notifications}) service->Shutdown();
  events.Drain();
}

extern template class WithPopupServices<ModulesUserCmdFixture>;
using PopupCmdFixture = WithPopupServices<ModulesUserCmdFixture>;

}  // namespace game::test
