#include "support/app_fixture.h"

namespace core::test {

void AppFixture::TearDown() {
  // Handlers may capture the test body's locals, which are gone by now.
  for (auto* event : {&app.OnRegistering, &app.OnRegistered, &app.OnInitializing,
                      &app.OnInitialized, &app.OnUninitializing, &app.OnUninitialized}) {
    event->Clear();
  }
  for (auto* event :
       {&app.OnServiceRegistered, &app.OnServiceInitialized, &app.OnServiceUninitialized}) {
    event->Clear();
  }
  app.Uninitialize();
  WaitUntil(app, AppUpdateState::Uninitialized);
  for (const auto& slot : _trackedSlots) {
    EXPECT_FALSE(slot.release()) << "Service " << slot.typeName << " still registered";
  }
}

}  // namespace core::test
