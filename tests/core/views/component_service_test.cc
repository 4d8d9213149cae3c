/*
 * Checks services that live as engine components: ids drawn on first read, injection on
 * Initialize, and the emptying of pulled fields on Uninitialize. ClockHostService pulls a
 * HostedClock that the fixture's ScopedService registers, and its hook returns a task the test
 * completes, so a test can look at the service while its shutdown is still pending. The last test
 * drives ViewDependencyObject directly, with lambdas doing the pulling in place of a service.
 */
#include "core/views/component_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "base/task.h"
#include "core/app/service.h"
#include "core/views/view_dependency_object.h"
#include "platform/engine/game_object.h"
#include "support/engine/engine_fixture.h"
#include "support/scoped_service.h"

namespace core {
namespace {

// A service the components pull.
struct HostedClock {
  int ticks = 0;
};

// An engine-hosted service with one pulled field and a hook task the test finishes.
class ClockHostService final : public ComponentService {
 public:
  Dep<HostedClock> clock;
  base::TaskCompletionSource stop;
  int injections = 0;

 protected:
  void GetServices(Services& services) override {
    ++injections;
    services.PullRequired(clock);
  }
  // Stays pending until a test calls stop.SetResult(), which holds Uninitialize open between its
  // start and the emptying of clock.
  base::Task OnUninitialize() override { return stop.GetTask(); }
};

class ComponentServiceTest : public platform::engine::test::EngineFixture {
 protected:
  std::shared_ptr<HostedClock> clockService = std::make_shared<HostedClock>();
  // Must stay below clockService: members initialize in declaration order and this one reads it.
  test::ScopedService<HostedClock> registered{clockService};
};

TEST_F(ComponentServiceTest, TheIdIsTakenFromTheServicesCounterOnFirstRead) {
  auto object = host->CreateObject("App");
  auto a = object->AddComponent<ClockHostService>();
  auto b = object->AddComponent<ClockHostService>();
  // Taken after both components were added. An id drawn at adding time would be lower than this
  // one, so first > before shows that b drew its id when it was read.
  const int64_t before = Service::GetNextId();
  const int64_t first = b->Id();
  EXPECT_GT(first, before);
  EXPECT_EQ(b->Id(), first);
  EXPECT_NE(a->Id(), first);
  EXPECT_EQ(a->Id(), a->Id());
}

TEST_F(ComponentServiceTest, AFirstReadFromTwoThreadsGivesOneId) {
  auto service = host->CreateObject("App")->AddComponent<ClockHostService>();
  int64_t seen[2] = {0, 0};
  // Each thread writes its own element, so the service is all they share; seen[0] may be read only
  // after the join.
  std::thread other([&] { seen[0] = service->Id(); });
  seen[1] = service->Id();
  other.join();
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(service->Id(), seen[0]);
}

TEST_F(ComponentServiceTest, UninitializeEmptiesThePulledFieldsOnceItsHookHasFinished) {
  auto service = host->CreateObject("App")->AddComponent<ClockHostService>();
  EXPECT_TRUE(service->Initialize().IsCompleted());
  EXPECT_EQ(service->clock.Get(), clockService);
  auto stopped = service->Uninitialize();
  EXPECT_FALSE(stopped.IsCompleted());
  EXPECT_EQ(service->clock.Get(), clockService);  // the hook has not finished
  service->stop.SetResult();
  EXPECT_TRUE(stopped.IsCompleted());
  EXPECT_FALSE(service->clock);
  // The first source is already completed, so a later OnUninitialize would not wait on it.
  service->stop = base::TaskCompletionSource();
  service->Initialize();  // a restart injects afresh
  EXPECT_EQ(service->clock.Get(), clockService);
  EXPECT_EQ(service->injections, 2);
}

TEST_F(ComponentServiceTest, AMissingRequiredServiceReachesTheCaller) {
  auto service = host->CreateObject("App")->AddComponent<ClockHostService>();
  // Registers null over the fixture's clock for this scope. PullRequired then fails, and the
  // exception leaves Initialize itself rather than arriving through the task it returns.
  test::ScopedService<HostedClock> none{nullptr};
  EXPECT_THROW(service->Initialize(), base::InvalidOperationException);
}

TEST(ViewDependencyObjectTest, EachInitializeInjectsAgainAndResetFollowsTheFlag) {
  auto clock = std::make_shared<HostedClock>();
  test::ScopedService<HostedClock> registered{clock};
  Dep<HostedClock> field;
  int calls = 0;
  ViewDependencyObject resetting(
      [&](Services& services) {
        ++calls;
        services.Pull(field);
      },
      true);
  resetting.ResetFields();  // before any injection: nothing
  resetting.Initialize();
  // No reset in between: a second Initialize still runs the lambda, which makes calls 2.
  resetting.Initialize();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(field.Get(), clock);
  resetting.ResetFields();
  EXPECT_FALSE(field);

  // With the flag false, ResetFields throws and leaves the field filled. The reset above emptied
  // field, so the value found at the end was put there by this object.
  ViewDependencyObject keeping([&](Services& services) { services.Pull(field); }, false);
  keeping.Initialize();
  EXPECT_THROW(keeping.ResetFields(), base::InvalidOperationException);
  EXPECT_EQ(field.Get(), clock);
  EXPECT_THROW(ViewDependencyObject(nullptr, false), base::ArgumentNullException);
}

}  // namespace
}  // namespace core
