/*
 * Tests both halves of restarting a session: the service that keeps the latest parameters and
 * notifies the app backend, and the restarter that requests a restart when the app resumes after
 * too long a pause. Recording doubles count or list the requests, and a fake clock replaces
 * waiting.
 */
#include "game/models/gameplay/restart_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "base/clock.h"
#include "base/exceptions.h"
#include "game/models/gameplay/session_restarter.h"
#include "support/fake_time_service.h"
#include "support/recording_app_backend.h"
#include "support/recording_restart_service.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using base::DateTime;
using base::TimeSpan;

// A forced login as the restart carries it: opaque here, so a pointer of its own to compare.
std::shared_ptr<const ExplicitLoginData> SomeLogin() {
  // Shares ownership of the int but points to it as login data. The pointer may be compared, not
  // dereferenced, as no such object exists there.
  auto owner = std::make_shared<int>(0);
  return {owner, reinterpret_cast<const ExplicitLoginData*>(owner.get())};
}

TEST(RestartServiceTest, StoresTheParametersThenAsksTheBackendAndTheLastRequestWins) {
  auto backend = std::make_shared<core::test::RecordingAppBackend>();
  RestartService restart(backend);
  EXPECT_EQ(restart.Parameters().ExplicitLogin, nullptr);

  auto login = SomeLogin();
  restart.RequestRestart(RestartParameters::WithExplicitLogin(login));
  EXPECT_EQ(restart.Parameters().ExplicitLogin, login);
  EXPECT_EQ(backend->restartRequests, 1);

  // Replaces the stored login with none and still notifies the backend again, so requests are not
  // merged.
  restart.RequestRestart(RestartParameters::Default());  // before the backend acts
  EXPECT_EQ(restart.Parameters().ExplicitLogin, nullptr);
  EXPECT_EQ(backend->restartRequests, 2);

  EXPECT_THROW(RestartService(nullptr), base::ArgumentNullException);
}

class SessionRestarterTest : public ::testing::Test {
 protected:
  // The slots have registered the fake services by now, and the clock is set before the restarter
  // starts.
  void SetUp() override {
    time->SetUtcNow(DateTime(2026, 12, 28, 10, 0, 0));
    restarter->Initialize();
  }
  void TearDown() override { restarter->Uninitialize(); }

  void Later(int64_t ms) { time->SetUtcNow(time->UtcNow() + TimeSpan::FromMilliseconds(ms)); }

  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  std::shared_ptr<test::RecordingRestartService> restarts =
      std::make_shared<test::RecordingRestartService>();

 private:
  // Declared before the restarter, so the services are registered first and removed last.
  core::test::ScopedService<ITimeService> _timeSlot{time};
  core::test::ScopedService<IRestartService> _restartSlot{restarts};

 protected:
  std::shared_ptr<SessionRestarter> restarter = std::make_shared<SessionRestarter>();
};

TEST_F(SessionRestarterTest, ResumingMoreThan120SecondsAfterThePauseRestarts) {
  restarter->Resume();  // no pause before: nothing
  EXPECT_TRUE(restarts->Requests().empty());

  restarter->Pause();
  // The limit is exclusive: 120,000 ms does nothing, while 120,001 ms restarts.
  Later(120'000);  // exactly the timeout: not more
  restarter->Resume();
  EXPECT_TRUE(restarts->Requests().empty());

  restarter->Pause();
  Later(120'001);
  restarter->Resume();
  ASSERT_EQ(restarts->Requests().size(), 1u);
  EXPECT_EQ(restarts->Requests()[0].ExplicitLogin, nullptr);

  // Resume doesn't clear the pause time, so a second call without a new pause still measures
  // 120,001 ms and requests again.
  restarter->Resume();  // the pause time stays
  EXPECT_EQ(restarts->Requests().size(), 2u);
}

}  // namespace
}  // namespace game
