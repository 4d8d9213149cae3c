/*
 * Checks that the admin service picks up the popup and form window services when it is
 * initialised, and that it refuses to start without either. The fixture registers a recording
 * service for each in a scoped slot. A test hides one of them by opening a nested slot with null,
 * then compares the message of the exception thrown.
 */
#include "game/views/common/admin_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/exceptions.h"
#include "support/scoped_service.h"
#include "support/view_models/recording_window_service.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using core::test::RecordingWindowService;
using core::test::ScopedService;

class AdminServiceTest : public core::test::ViewFixture {
 protected:
  // The view fixture goes first, while both window services are still running; only then are they
  // shut down.
  void TearDown() override {
    ViewFixture::TearDown();
    forms->Shutdown();
    popups->Shutdown();
  }

  std::string StartFailure() {
    auto service = host->CreateObject("Admin")->AddComponent<AdminService>();
    try {
      service->Initialize();
    } catch (const base::InvalidOperationException& e) {
      return e.Message();
    }
    // This text matches no error message, so a start that wrongly succeeds fails the comparison.
    return "<started>";
  }

  std::shared_ptr<RecordingWindowService> forms = std::make_shared<RecordingWindowService>(
      RecordingWindowService::Kind::Form, mainThreadEvents);
  std::shared_ptr<RecordingWindowService> popups = std::make_shared<RecordingWindowService>(
      RecordingWindowService::Kind::Popup, mainThreadEvents);
  // The slots are declared after the services because members are initialised in that order;
  // reversed, they would read pointers not yet set.
  ScopedService<core::IFormService> formSlot{forms};
  ScopedService<core::IPopupService> popupSlot{popups};
};

TEST_F(AdminServiceTest, HoldsThePopupAndFormServicesOnceInitialised) {
  auto service = host->CreateObject("Admin")->AddComponent<AdminService>();
  // Nothing is looked up before Initialize, so the getter is still empty here.
  EXPECT_FALSE(service->PopupService());
  service->Initialize();
  EXPECT_EQ(service->PopupService(), popups);
  EXPECT_EQ(service->FormService(), forms);
}

TEST_F(AdminServiceTest, BothWindowServicesAreRequired) {
  {
    // The null slot covers the fixture's one until the closing brace. The popup service must be
    // back for the second block, which expects the message about the form service.
    ScopedService<core::IPopupService> none{nullptr};
    EXPECT_EQ(StartFailure(), "Couldn't find IPopupService service.");
  }
  {
    ScopedService<core::IFormService> none{nullptr};
    EXPECT_EQ(StartFailure(), "Couldn't find IFormService service.");
  }
}

}  // namespace
}  // namespace game
