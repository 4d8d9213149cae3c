/*
 * Checks the app's life from registration through initialization and the frame loop to the stop
 * chain. Services record their hooks in a shared journal, often together with the app's events, so
 * most tests compare one ordered list. Hooks that complete at once let a whole chain finish inside
 * Initialize or Uninitialize; a pending task holds the chain until a later frame sees it
 * completed. Failures in service hooks go to the error policy, while those of loop services leave
 * Loop as exceptions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/app/app.h"
#include "core/app/app_update.h"
#include "core/app/step_service.h"
#include "support/app_fixture.h"

namespace core::test {
namespace {

using Entries = std::vector<std::string>;

class CountingLoop : public ILoopable {
 public:
  void Loop(float deltaTime) override {
    ++calls;
    lastDelta = deltaTime;
    // Thrown after the counter is raised, so a failing call is counted too.
    if (fail) throw std::runtime_error("loop failed");
  }
  int calls = 0;
  float lastDelta = 0;
  bool fail = false;
};

class AppLifecycleTest : public AppFixture {
 protected:
  // Journals every App event; a service event names the service.
  void JournalEvents() {
    auto plain = [this](base::MulticastEvent<>& event, std::string name) {
      event.Subscribe([this, name = std::move(name)] { journal.Add(name); });
    };
    plain(app.OnRegistering, "OnRegistering");
    plain(app.OnRegistered, "OnRegistered");
    plain(app.OnInitializing, "OnInitializing");
    plain(app.OnInitialized, "OnInitialized");
    plain(app.OnUninitializing, "OnUninitializing");
    plain(app.OnUninitialized, "OnUninitialized");
    auto perService = [this](App::ServiceEvent& event, std::string name) {
      event.Subscribe([this, name = std::move(name)](const std::shared_ptr<IService>& service) {
        // The cast gives null for anything but a StepService, so tests that journal events
        // register only Steps.
        journal.Add(name + " " + std::dynamic_pointer_cast<StepService>(service)->Name());
      });
    };
    perService(app.OnServiceRegistered, "OnServiceRegistered");
    perService(app.OnServiceInitialized, "OnServiceInitialized");
    perService(app.OnServiceUninitialized, "OnServiceUninitialized");
  }

  template <int N, class... TInterfaces>
  std::shared_ptr<Step<N>> AddStep(std::string name) {
    // The number N makes each service a distinct type, which is needed because services are
    // registered and looked up by type.
    return Add<Step<N>, TInterfaces...>(std::make_shared<Step<N>>(std::move(name), journal));
  }

  Journal journal;
};

TEST_F(AppLifecycleTest, SynchronousRunNotifiesInOrderAndCompletesWithinTheCalls) {
  JournalEvents();
  AddStep<1>("a");
  AddStep<2, IAlpha>("b");
  EXPECT_EQ(app.State(), AppUpdateState::Uninitialized);

  app.Initialize();
  EXPECT_EQ(app.State(), AppUpdateState::Loop);
  // Registration is a complete pass of its own: both services are registered before the first one
  // initializes.
  EXPECT_EQ(journal.Entries(),
            (Entries{"OnRegistering", "OnServiceRegistered a", "OnServiceRegistered b",
                     "OnRegistered", "OnInitializing", "a.initialize", "OnServiceInitialized a",
                     "b.initialize", "OnServiceInitialized b", "OnInitialized"}));

  journal.Clear();
  // Subscribed after the journaling handler, so its entry follows the event's own. During b's
  // event Step<2> is still registered; during a's event it is gone.
  app.OnServiceUninitialized.Subscribe([this](const std::shared_ptr<IService>&) {
    journal.Add(App::IsRegistered<Step<2>>() ? "b's holder alive" : "b's holder disposed");
  });
  app.Uninitialize();
  EXPECT_EQ(app.State(), AppUpdateState::Uninitialized);
  // A service's holder is disposed after its own event and before the next service stops.
  EXPECT_EQ(journal.Entries(),
            (Entries{"OnUninitializing", "b.uninitialize", "OnServiceUninitialized b",
                     "b's holder alive", "a.uninitialize", "OnServiceUninitialized a",
                     "b's holder disposed", "OnUninitialized"}));
  EXPECT_EQ(App::Get<Step<1>>(), nullptr);
  EXPECT_EQ(App::Get<Step<2>>(), nullptr);
}

TEST_F(AppLifecycleTest, NextServiceStartsInTheFrameThatSeesTheTaskCompleted) {
  auto slow = AddStep<1>("slow");
  // An emplaced task without a result stays pending and holds the chain at this service.
  slow->initializeTask.emplace();
  AddStep<2>("next");
  auto loop = std::make_shared<CountingLoop>();
  OnRegister([loop](App& a) { a.RegisterLoop(loop); });

  app.Initialize();
  for (int frame = 0; frame < 2; ++frame) {
    app.Loop(0.02f);
    EXPECT_EQ(app.State(), AppUpdateState::Initializing);
  }
  EXPECT_EQ(journal.Entries(), (Entries{"slow.initialize"}));

  // The task completes on another thread, which must not start the next service there. That
  // happens inside Loop, on the thread that calls it.
  std::thread worker([&] { slow->initializeTask->SetResult(); });
  worker.join();
  EXPECT_EQ(journal.Entries(), (Entries{"slow.initialize"}));  // started only by a frame

  // The hook of "next" completes at once, so this one frame both starts it and ends the chain.
  app.Loop(0.02f);
  EXPECT_EQ(journal.Entries(), (Entries{"slow.initialize", "next.initialize"}));
  EXPECT_EQ(app.State(), AppUpdateState::Loop);
  EXPECT_EQ(loop->calls, 0);  // loop services run from the frame after the chain ended
  app.Loop(0.5f);
  EXPECT_EQ(loop->calls, 1);
  EXPECT_FLOAT_EQ(loop->lastDelta, 0.5f);
}

// Parameter: the hook throws (true) or answers a faulted task (false).
class FailingInitializationTest : public AppLifecycleTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(FailingInitializationTest, IsReportedOnceAndTheNextServiceStartsInTheSameCall) {
  JournalEvents();
  auto failing = AddStep<1>("failing");
  if (GetParam()) {
    failing->throwOnInitialize = true;
  } else {
    failing->initializeTask.emplace();
    // The task is already faulted when the chain meets it, so no frame is needed to see the
    // failure.
    failing->initializeTask->SetException(std::make_exception_ptr(std::runtime_error("bad")));
  }
  AddStep<2>("next");

  app.Initialize();
  auto reports = errorPolicy->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].service, failing);
  // The failing service gets no OnServiceInitialized, but it neither stops the chain nor keeps the
  // app out of its loop state.
  EXPECT_EQ(journal.Entries(),
            (Entries{"OnRegistering", "OnServiceRegistered failing", "OnServiceRegistered next",
                     "OnRegistered", "OnInitializing", "failing.initialize", "next.initialize",
                     "OnServiceInitialized next", "OnInitialized"}));
  EXPECT_EQ(app.State(), AppUpdateState::Loop);
}

INSTANTIATE_TEST_SUITE_P(ThrowOrFault, FailingInitializationTest, ::testing::Bool(),
                         [](const auto& info) {
                           return std::string(info.param ? "Throws" : "FaultedTask");
                         });

TEST_F(AppLifecycleTest, UninitializeWhileInitializingStopsEveryServiceInReverse) {
  auto slow = AddStep<1>("a");
  slow->initializeTask.emplace();
  AddStep<2>("b");
  AddStep<3>("c");
  app.Initialize();
  ASSERT_EQ(app.State(), AppUpdateState::Initializing);

  // The stop covers registered services, not just initialized ones: b and c are stopped though
  // their initialize hooks did not run.
  app.Uninitialize();
  EXPECT_EQ(app.State(), AppUpdateState::Uninitialized);
  EXPECT_EQ(journal.Entries(),
            (Entries{"a.initialize", "c.uninitialize", "b.uninitialize", "a.uninitialize"}));

  // The abandoned chain's late completion starts nothing.
  slow->initializeTask->SetResult();
  app.Loop(0);
  // One initialize and three uninitialize entries; "b.initialize" here would mean that the old
  // chain had gone on.
  EXPECT_EQ(journal.Entries().size(), 4u);
}

TEST_F(AppLifecycleTest, SecondStopDuringAStopChainStopsNoServiceTwice) {
  JournalEvents();
  AddStep<1>("a");
  auto pending = AddStep<2>("b");
  // Services stop in reverse, so c is stopped and disposed first, and then the chain waits at b.
  pending->uninitializeTask.emplace();
  AddStep<3>("c");
  app.Initialize();
  journal.Clear();

  app.Uninitialize();
  app.Uninitialize();  // e.g. a quit while a restart's stop chain waits for b
  EXPECT_EQ(app.State(), AppUpdateState::Uninitializing);
  std::thread worker([&] { pending->uninitializeTask->SetResult(); });
  worker.join();
  WaitUntil(app, AppUpdateState::Uninitialized);

  // The second call raises OnUninitializing again and takes over the wait for b without calling
  // its hook a second time. OnUninitialized still comes once, after a.
  EXPECT_EQ(journal.Entries(),
            (Entries{"OnUninitializing", "c.uninitialize", "OnServiceUninitialized c",
                     "b.uninitialize", "OnUninitializing", "OnServiceUninitialized b",
                     "a.uninitialize", "OnServiceUninitialized a", "OnUninitialized"}));
  EXPECT_EQ(App::Get<Step<2>>(), nullptr);
}

TEST_F(AppLifecycleTest, PauseAndResumeReachEveryOwnedServiceEvenDuringInitialization) {
  auto slow = AddStep<1, IAlpha>("a");
  slow->initializeTask.emplace();
  auto failing = AddStep<2>("b");
  failing->throwOnPause = true;
  app.Initialize();
  journal.Clear();

  app.Pause();
  app.Resume();
  // Pause runs in reverse order of registration and resume in order. The failing b does not keep a
  // from pausing, and a is reached once although it is registered under two types.
  EXPECT_EQ(journal.Entries(), (Entries{"b.pause", "a.pause", "a.resume", "b.resume"}));
  auto reports = errorPolicy->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].service, failing);
  EXPECT_EQ(base::ExceptionMessage(reports[0].error), "b pause failed");
  slow->initializeTask->SetResult();
}

TEST_F(AppLifecycleTest, FailingLoopServicePropagatesAndSkipsTheRestOfTheFrame) {
  auto failing = std::make_shared<CountingLoop>();
  auto after = std::make_shared<CountingLoop>();
  failing->fail = true;
  OnRegister([&](App& a) {
    a.RegisterLoop(failing);
    a.RegisterLoop(after);
  });
  app.Initialize();
  // Loop does not catch what a loop service throws, so the exception skips the services registered
  // after it.
  EXPECT_THROW(app.Loop(0), std::runtime_error);
  EXPECT_EQ(after->calls, 0);
  // The failure does not change the state, so the app can go on looping with the next frame.
  EXPECT_EQ(app.State(), AppUpdateState::Loop);

  // A loop service is removed by its address, so the caller needs to keep a pointer to it.
  app.UnregisterLoop(failing.get());
  app.Loop(0);
  EXPECT_EQ(after->calls, 1);
  EXPECT_EQ(failing->calls, 1);
}

TEST_F(AppLifecycleTest, FailedStopIsReportedAndTheHolderStillDisposed) {
  auto failing = AddStep<1>("a");
  failing->throwOnUninitialize = true;
  auto faulted = AddStep<2>("b");
  faulted->uninitializeTask.emplace();
  faulted->uninitializeTask->SetException(std::make_exception_ptr(std::runtime_error("bad")));
  int uninitialized = 0;
  app.OnServiceUninitialized.Subscribe([&](const std::shared_ptr<IService>&) { ++uninitialized; });
  app.Initialize();

  app.Uninitialize();
  // A faulted hook task still ends in a normal stop; a throwing hook is reported.
  EXPECT_EQ(uninitialized, 1);
  auto reports = errorPolicy->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].service, failing);
  EXPECT_EQ(App::Get<Step<1>>(), nullptr);
}

TEST_F(AppLifecycleTest, ServiceRegisteredDuringTheChainIsNotStartedButIsStopped) {
  auto first = AddStep<1>("a");
  auto late = std::make_shared<Step<3>>("late", journal);
  Track<Step<3>>();
  app.OnServiceInitialized.Subscribe([this, late](const std::shared_ptr<IService>&) {
    // The event fires for both a and b, and registering the same type twice would throw, so the
    // second call is skipped.
    if (!App::IsRegistered<Step<3>>()) app.Register(late);
  });
  AddStep<2>("b");
  app.Initialize();
  EXPECT_EQ(App::Get<Step<3>>(), late);
  app.Uninitialize();
  // The late service joined after the chain's list was settled, so it was not initialized. It was
  // registered last and therefore stops first.
  EXPECT_EQ(journal.Entries(), (Entries{"a.initialize", "b.initialize", "late.uninitialize",
                                        "b.uninitialize", "a.uninitialize"}));
}

TEST_F(AppLifecycleTest, RegistrationAfterTheChainCompletedFails) {
  // With no services the chain completes inside this call, which closes registration.
  app.Initialize();
  try {
    app.Register(std::make_shared<Step<1>>("late", journal));
    FAIL() << "registered";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "App is already initialized.");
  }
  EXPECT_EQ(App::Get<Step<1>>(), nullptr);
}

TEST(AppUpdateTest, CompletionActionIsSetOnceAndNeverEmpty) {
  auto step = std::make_shared<NothingAppUpdate>();
  // Returning itself tells the caller that there is no following step to move to at once.
  EXPECT_EQ(step->TrySync(), step);  // stays current
  try {
    step->OnCompleted(nullptr);
    FAIL();
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "action");
  }
  step->OnCompleted([] {});
  try {
    // A second action is refused rather than replacing the first, which would then be lost.
    step->OnCompleted([] {});
    FAIL();
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Completed action already set");
  }
}

}  // namespace
}  // namespace core::test
