/*
 * Runs a guard service inside a real app and checks three things: its interfaces all lead to one
 * object and one model, the app's lifecycle calls reach the model under an edit guard, and the
 * model is not torn down while another thread holds it.
 */
#include "core/models/guards/guard_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/app/app.h"
#include "core/models/guards/guard_config.h"
#include "logging/log_manager.h"
#include "support/app_fixture.h"
#include "support/test_model.h"

namespace core::test {
namespace {

class GuardServiceTest : public AppFixture {
 protected:
  void SetUp() override { logging::LogManager::TryInitializeDefault(); }
  void TearDown() override {
    // The timeout is static and outlives the fixture, so the 20 ms set by one test would otherwise
    // carry over to the next.
    GuardConfig::LockTimeoutMs = 10000;
    AppFixture::TearDown();
  }

  // As a member initialiser this registers the service before any test body calls
  // app.Initialize().
  std::shared_ptr<TestModelService> service =
      Add<TestModelService, IGuardService<TestModel>, IGuardService<ITestModel>,
          IGuardService<ITestModelReadonly>>(std::make_shared<TestModelService>());
};

TEST_F(GuardServiceTest, OneServiceServesEveryViewOfItsModel) {
  app.Initialize();
  auto readonly = App::Get<IGuardService<ITestModelReadonly>>();
  // The cast picks the matching base of the service, since with several bases the addresses can
  // differ within one object.
  EXPECT_EQ(readonly.get(), static_cast<IGuardService<ITestModelReadonly>*>(service.get()));
  EXPECT_EQ(App::Get<IGuardService<ITestModel>>().get(),
            static_cast<IGuardService<ITestModel>*>(service.get()));

  Guard<ITestModel> edit = App::Get<IGuardService<ITestModel>>()->Edit();
  edit.Model()->SetValue(5);
  Guard<ITestModelReadonly> read = readonly->ReadOrUseCurrent();  // nested in the edit guard
  EXPECT_EQ(read.Model()->Value(), 5);
  EXPECT_EQ(static_cast<ITestModelReadonly*>(service->Model().get()), read.Model());
}

TEST_F(GuardServiceTest, LifecyclePausesResumesAndUninitialisesTheModelUnderItsEditGuard) {
  app.Initialize();
  // This reference keeps the model alive after the service has dropped its own, so its recorded
  // calls can still be read at the end.
  std::shared_ptr<TestModel> model = service->Model();
  ASSERT_NE(model, nullptr);
  // A command's thread may be editing the model when the app pauses or resumes.
  int pauseOrResumeUnderGuard = 0;
  // Adds 1 for each call made while this thread's current edit guard is on this model, so one
  // pause and one resume give 2.
  model->onPauseOrResume = [&] {
    pauseOrResumeUnderGuard += service->CurrentEdit().Model() == model.get() ? 1 : 0;
  };
  bool editGuardHeld = false;
  model->onUninitialize = [&] { editGuardHeld = service->CurrentEdit().Model() == model.get(); };
  app.Pause();
  app.Resume();
  app.Uninitialize();
  WaitUntil(app, AppUpdateState::Uninitialized);

  EXPECT_EQ(model->calls,
            (std::vector<std::string>{"Initialize", "Pause", "Resume", "Uninitialize"}));
  EXPECT_EQ(pauseOrResumeUnderGuard, 2);
  EXPECT_TRUE(editGuardHeld);
  EXPECT_EQ(service->Model(), nullptr);
  EXPECT_THROW(service->Open(GuardKind::Read, true, true), base::InvalidOperationException);
  EXPECT_TRUE(errorPolicy->Reports().empty());
}

TEST_F(GuardServiceTest, UninitialisationWaitsForOtherThreadsGuards) {
  app.Initialize();
  std::shared_ptr<TestModel> model = service->Model();
  GuardConfig::LockTimeoutMs = 20;  // real time
  std::binary_semaphore acquired{0}, release{0};
  std::thread holder([&] {
    Guard<TestModel> guard = service->Open(GuardKind::Read, false, false);
    acquired.release();
    release.acquire();
  });
  // Without this wait Uninitialize could run before the holder has its guard, and would then have
  // nothing to wait for.
  acquired.acquire();
  EXPECT_THROW(service->Uninitialize(), base::InvalidOperationException);
  EXPECT_EQ(model->calls, std::vector<std::string>{"Initialize"}) << "not torn down under a reader";
  EXPECT_EQ(service->Model(), model);
  // Let go only after the checks above, so they see the model while the reader still holds it.
  release.release();
  holder.join();
}

}  // namespace
}  // namespace core::test
