#include "support/main_thread_fixture.h"

namespace core::test {

MainThreadFixture::MainThreadFixture() {
  Add<MainThread, IMainThread>(mainThread);
  Add<MainThreadEvents, IMainThreadEvents>(mainThreadEvents);
  OnRegister([this](App&) { mainThread->AddEvents(mainThreadEvents); });
}

void MainThreadFixture::StartApp() {
  app.Initialize();
  WaitUntil(app, AppUpdateState::Loop);
}

}  // namespace core::test
