#include "support/app_fixture.h"

namespace core::test {

void AppFixture::TearDown() {
  app.Uninitialize();
  WaitUntil(app, AppUpdateState::Uninitialized);
  for (const auto& slot : _trackedSlots) {
    EXPECT_FALSE(slot.release()) << "Service " << slot.typeName << " still registered";
  }
}

}  // namespace core::test
