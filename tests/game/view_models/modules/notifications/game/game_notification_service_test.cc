/*
 * Checks how the notification service passes notifications to a single display callback, or holds
 * them while it is paused or has no callback. A fake main thread with a hand-drained event queue
 * makes the threading visible: work done on the main thread is delivered at once, and work from
 * another thread waits in the queue until Drain. The fixture's recorder notes each label and the
 * thread it ran on, so a test can compare order, losses and repeats. Registering, resuming and
 * enqueuing are the three ways by which notifications reach the recorder.
 */
#include "game/view_models/modules/notifications/game/game_notification_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "support/fake_main_thread.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// A notification that carries just a label, by which the tests follow it from Enqueue to the
// callback.
struct LabelledGameNotification final : IGameNotification {
  explicit LabelledGameNotification(std::string text) : label(std::move(text)) {}
  std::string label;
};

std::shared_ptr<const IGameNotification> GameNote(std::string label) {
  return std::make_shared<const LabelledGameNotification>(std::move(label));
}

class GameNotificationServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { service->Initialize(); }
  void TearDown() override { service->Uninitialize(); }

  // A display callback that records the labels it is given and the thread it ran on.
  IGameNotificationService::EnqueueCallback Recorder() {
    // The throw comes before either push_back, so a label whose display fails is missing from
    // shown, and shown and onMainThread stay equally long.
    return [this](const std::shared_ptr<const IGameNotification>& notification) {
      const auto& labelled = dynamic_cast<const LabelledGameNotification&>(*notification);
      if (labelled.label == throwOn) throw std::runtime_error("display failed");
      shown.push_back(labelled.label);
      onMainThread.push_back(mainThread->IsCurrent());
    };
  }

  // Members are built in the order of declaration and destroyed in reverse: the fake events are in
  // their slot before the service is made and leave it after the service is gone.
  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  std::shared_ptr<core::test::FakeMainThreadEvents> events =
      std::make_shared<core::test::FakeMainThreadEvents>(mainThread);
  core::test::ScopedService<core::IMainThreadEvents> eventsSlot{events};
  std::shared_ptr<GameNotificationService> service = std::make_shared<GameNotificationService>();
  test_support::LogCapture logs;
  std::vector<std::string> shown;
  std::vector<bool> onMainThread;
  // The label at which the recorder throws. It is read at each delivery, so a test can change it
  // after the recorder has been registered.
  std::string throwOn;
};

TEST_F(GameNotificationServiceTest, HeldNotificationsReachTheCallbackInOrderWhenItIsAttached) {
  for (const char* label : {"a", "b", "c"}) service->Enqueue(GameNote(label));
  EXPECT_TRUE(shown.empty());
  service->RegisterEnqueueCallback(Recorder());
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c"}));

  // The held list is empty afterwards: a new attachment delivers nothing again.
  service->UnregisterCallback();
  service->RegisterEnqueueCallback(Recorder());
  EXPECT_EQ(shown.size(), 3u);
  // Attaching on the main thread delivers directly and leaves nothing in the event queue.
  EXPECT_EQ(events->Pending(), 0u);
}

TEST_F(GameNotificationServiceTest, APauseHoldsUntilTheResumeDeliversOnTheMainThread) {
  service->RegisterEnqueueCallback(Recorder());
  service->PauseEnqueue();
  EXPECT_TRUE(service->GetStatus());
  // The work runs on another thread so that the resume cannot deliver directly. Joining before the
  // checks makes the outcome certain: the pause is already over while the delivery still waits.
  std::thread([this] {
    for (const char* label : {"a", "b", "c"}) service->Enqueue(GameNote(label));
    service->ResumeEnqueue();
  }).join();
  EXPECT_FALSE(service->GetStatus());
  EXPECT_TRUE(shown.empty());
  // Three held notifications take one queued event, which delivers the whole list. The tag is
  // compared letter by letter, so its spelling here must match the service's.
  EXPECT_EQ(events->PendingTags(),
            std::vector<std::string>{"GameNotificationServeice.EnqueueAllNotifications"});
  events->Drain();
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(onMainThread, (std::vector<bool>{true, true, true}));
}

TEST_F(GameNotificationServiceTest, AResumeWithNothingHeldQueuesNothing) {
  service->RegisterEnqueueCallback(Recorder());
  service->PauseEnqueue();
  std::thread([this] { service->ResumeEnqueue(); }).join();
  EXPECT_EQ(events->Pending(), 0u);
}

TEST_F(GameNotificationServiceTest, APauseAgainBeforeTheQueuedResumeRunsKeepsTheNotificationsHeld) {
  service->RegisterEnqueueCallback(Recorder());
  service->PauseEnqueue();
  std::thread([this] {
    service->Enqueue(GameNote("a"));
    service->ResumeEnqueue();
    // The pause returns while the delivery of the resume is still queued. That delivery has to
    // look at the pause again when it runs; going by the state at queuing time, it would show "a"
    // during the pause.
    service->PauseEnqueue();
  }).join();
  events->Drain();
  EXPECT_TRUE(shown.empty());
  service->ResumeEnqueue();  // on the main thread: at once
  EXPECT_EQ(shown, std::vector<std::string>{"a"});
}

TEST_F(GameNotificationServiceTest, AnEnqueueOffTheMainThreadIsDeliveredAtTheNextDispatch) {
  service->RegisterEnqueueCallback(Recorder());
  service->Enqueue(GameNote("now"));  // on the main thread: at once
  std::thread([this] {
    service->Enqueue(GameNote("later"));
    service->Enqueue(GameNote("then"));
  }).join();
  EXPECT_EQ(shown, std::vector<std::string>{"now"});
  events->Drain();
  EXPECT_EQ(shown, (std::vector<std::string>{"now", "later", "then"}));

  // A queued delivery whose callback was detached meanwhile drops the notification.
  std::thread([this] { service->Enqueue(GameNote("lost")); }).join();
  service->UnregisterCallback();
  events->Drain();
  // A new callback is attached to show that "lost" did not return to the held list: it would be
  // delivered here and make the count four.
  service->RegisterEnqueueCallback(Recorder());
  EXPECT_EQ(shown.size(), 3u);
}

TEST_F(GameNotificationServiceTest, ASecondCallbackIsRefusedWithAWarningAndTheFirstStays) {
  service->RegisterEnqueueCallback(Recorder());
  std::vector<std::string> second;
  // A second callback is turned down with a logged warning and no exception, so the caller goes on
  // and the first callback keeps receiving.
  service->RegisterEnqueueCallback(
      [&second](const std::shared_ptr<const IGameNotification>&) { second.emplace_back("x"); });
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Distribute callback already register"));
  service->Enqueue(GameNote("a"));
  EXPECT_EQ(shown, std::vector<std::string>{"a"});
  EXPECT_TRUE(second.empty());
}

TEST_F(GameNotificationServiceTest, AResumeWhoseCallbackIsGoneKeepsTheHeldListAndWarns) {
  service->PauseEnqueue();
  service->Enqueue(GameNote("a"));
  // The resume ends the pause but finds nobody to deliver to. It warns and leaves "a" in the held
  // list, from where the later registration fetches it.
  service->ResumeEnqueue();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Distribute callback not register"));
  service->RegisterEnqueueCallback(Recorder());
  EXPECT_EQ(shown, std::vector<std::string>{"a"});
}

TEST_F(GameNotificationServiceTest, AThrowingDeliveryKeepsOnlyTheUndeliveredRestInOrder) {
  for (const char* label : {"a", "b", "c", "d"}) service->Enqueue(GameNote(label));
  throwOn = "b";
  // The exception of the display passes through the registration to the caller. By then "a" is
  // delivered and "b" is already taken off the list, so "b" is not tried again, while "c" and "d"
  // remain.
  EXPECT_THROW(service->RegisterEnqueueCallback(Recorder()), std::runtime_error);
  EXPECT_EQ(shown, std::vector<std::string>{"a"});
  // With the callback detached, "e" joins the held list behind "c" and "d", which gives the final
  // order a, c, d, e.
  service->UnregisterCallback();
  service->Enqueue(GameNote("e"));
  throwOn.clear();
  service->RegisterEnqueueCallback(Recorder());
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "c", "d", "e"}));
}

TEST_F(GameNotificationServiceTest, UninitialisingForgetsTheHeldListButKeepsCallbackAndPause) {
  service->RegisterEnqueueCallback(Recorder());
  service->PauseEnqueue();
  service->Enqueue(GameNote("a"));
  service->Uninitialize();
  service->Initialize();
  EXPECT_TRUE(service->GetStatus());
  // The callback survived the restart, so a held "a" would be shown by this resume. Nothing
  // appears, which proves that the list was emptied; "b" then arrives without a new registration.
  service->ResumeEnqueue();
  EXPECT_TRUE(shown.empty());
  service->Enqueue(GameNote("b"));
  EXPECT_EQ(shown, std::vector<std::string>{"b"});
}

// Four threads enqueue while delivery is paused: nothing is lost and each thread's order holds.
TEST_F(GameNotificationServiceTest, EnqueuesRacingFromFourThreadsWhilePausedLoseNothing) {
  service->RegisterEnqueueCallback(Recorder());
  service->PauseEnqueue();
  constexpr int kPerThread = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < kPerThread; ++i) {
        service->Enqueue(GameNote(std::to_string(t) + ":" + std::to_string(i)));
      }
    });
  }
  // All threads are joined before the resume, so the complete list of 800 is delivered at once on
  // the main thread.
  for (auto& thread : threads) thread.join();
  service->ResumeEnqueue();
  ASSERT_EQ(shown.size(), 4u * kPerThread);
  std::vector<int> next(4, 0);
  for (const std::string& label : shown) {
    // The label "2:17" splits into thread 2 and number 17. The fixed positions work because the
    // thread index has one digit. Each thread's numbers must come as 0, 1, 2 and so on, however
    // the threads interleave.
    const int t = label[0] - '0';
    EXPECT_EQ(label.substr(2), std::to_string(next[t]++));
  }
}

TEST_F(GameNotificationServiceTest, AnEmptyCallbackIsRefused) {
  // A missing callback is an error of the caller and throws, unlike a second callback, which is
  // just logged.
  EXPECT_THROW(service->RegisterEnqueueCallback(nullptr), base::ArgumentNullException);
}

}  // namespace
}  // namespace game
