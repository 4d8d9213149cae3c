#pragma once

// An application fixture whose test thread is the main thread. It registers MainThread (under
// IMainThread) and MainThreadEvents (under IMainThreadEvents, added to MainThread as its event
// source) as the game application does; a test adds its own services, calls StartApp() and
// drives frames with PumpMainThread(). TearDown stops the application, which runs what is still
// queued once more.

#include <memory>

#include "core/models/threads/main_thread.h"
#include "core/models/threads/main_thread_events.h"
#include "support/app_fixture.h"

namespace core::test {

class MainThreadFixture : public AppFixture {
 protected:
  MainThreadFixture();

  // Initialises the application on the test thread, which becomes the main thread.
  void StartApp();
  // One frame's main-thread dispatch: runs what was queued before the call.
  void PumpMainThread() { mainThread->Dispatch(); }

  std::shared_ptr<MainThread> mainThread = std::make_shared<MainThread>();
  std::shared_ptr<MainThreadEvents> mainThreadEvents =
      std::make_shared<MainThreadEvents>(mainThread);
};

}  // namespace core::test
