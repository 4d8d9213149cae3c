/*
 * Drives a Host one RunFrame at a time, against a hand-moved clock or a fixed step, and judges it
 * by the traces left behind. Components and callbacks append short strings to the fixture's shared
 * journal, and most tests compare that list, in order, with the expected run of hooks, messages
 * and phases. The timing tests instead read the delta each Recorder stored and the wake-up times
 * the fake clock noted. Application settings are shared by the whole process, so the fixture sets
 * the frame rate before a test and resets the state after it.
 */
#include "platform/engine/host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/routines.h"

namespace platform::engine {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Time stands still until a test or a sleep moves it, so deltas are repeatable and no test really
// waits. The test keeps its own pointer to the clock it gives the host and adds to now to play a
// stall.
class FakeClock final : public IFrameClock {
 public:
  std::chrono::steady_clock::time_point Now() override { return now; }
  void SleepUntil(std::chrono::steady_clock::time_point time) override {
    // Kept as an offset from start, so an entry is the moment of waking, not the length of the
    // sleep: two paced frames at 30 per second give 1/30 s and 2/30 s.
    sleeps.push_back(time - start);
    // A wake-up time already past leaves the clock where it is.
    if (time > now) now = time;
  }
  // Must stay declared before now, whose initialiser copies it: members are initialised in
  // declaration order.
  const std::chrono::steady_clock::time_point start{std::chrono::seconds(1000)};
  std::chrono::steady_clock::time_point now = start;
  std::vector<std::chrono::steady_clock::duration> sleeps;
};

// Records its hooks (and the frame's delta at each update) into a shared journal.
class Recorder : public Component {
 public:
  // The journal is held by reference and must outlive the component. The tests pass the fixture's
  // member, which outlasts a host built in the test body.
  Recorder(std::vector<std::string>& journal, std::string name)
      : _journal(journal), _name(std::move(name)) {}
  std::vector<float> deltas;
  bool throwOnUpdate = false;

 protected:
  void OnCreate() override { _journal.push_back(_name + ".create"); }
  void OnEnable() override { _journal.push_back(_name + ".enable"); }
  void OnDisable() override { _journal.push_back(_name + ".disable"); }
  void OnStart() override { _journal.push_back(_name + ".start"); }
  // Notes the call and its delta before throwing, so a failing update still shows that it ran.
  void OnUpdate() override {
    _journal.push_back(_name + ".update");
    deltas.push_back(Time::DeltaTime());
    if (throwOnUpdate) throw std::runtime_error("update failed");
  }
  void OnAppPause(bool paused) override {
    _journal.push_back(_name + (paused ? ".pause" : ".resume"));
  }
  void OnAppQuit() override { _journal.push_back(_name + ".quit"); }
  void OnDestroy() override { _journal.push_back(_name + ".destroy"); }

 private:
  std::vector<std::string>& _journal;
  std::string _name;
};

// Journals the messages of the one method it has.
class HostMessageReceiver : public Component, public IMessageReceiver {
 public:
  HostMessageReceiver(std::vector<std::string>& journal, std::string name)
      : _journal(journal), _name(std::move(name)) {}
  // A method it doesn't know gives false and leaves the journal alone. When no receiver on the
  // object accepts a message, the host logs a warning.
  bool ReceiveMessage(std::string_view method, const std::string& text) override {
    if (method != "OnAnswer") return false;
    _journal.push_back(_name + ":" + text);
    return true;
  }

 private:
  std::vector<std::string>& _journal;
  std::string _name;
};

// Each host is a local of its test body, so it is gone before TearDown resets the Application
// state.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::SetTargetFrameRate(30); }
  void TearDown() override { Application::ResetForTesting(); }

  static HostOptions Options(HostOptions::Timing timing) {
    HostOptions options;
    options.applicationVersion = "1.89";
    options.timing = timing;
    return options;
  }

  std::vector<std::string> journal;
};

// With FixedStep the delta is not measured, so it can be compared exactly, and even the first
// frame gets 1/30 where a real-time host reports 0.
TEST_F(HostTest, FixedStepFramesHaveExactlyOneThirtiethAndCount) {
  Host host(Options(HostOptions::Timing::FixedStep));
  auto recorder = host.CreateObject("App")->AddComponent<Recorder>(journal, "a");
  for (int i = 0; i < 5; ++i) host.RunFrame();
  EXPECT_EQ(host.FrameCount(), 5u);
  ASSERT_EQ(recorder->deltas.size(), 5u);
  for (float delta : recorder->deltas) EXPECT_EQ(delta, 1.0f / 30);
  EXPECT_EQ(Application::Version(), "1.89");
}

// With P = 1/30 s, the six frames start at 0, P, 2P, then 2P + 0.5 s after the stall, 3P + 0.5 s,
// and 3P + 0.6 s at the new rate. The first frame and the stalled one don't sleep, which leaves
// four sleeps.
TEST_F(HostTest, RealTimePacesToTheTargetRebasesAfterAStallAndPicksUpARateChange) {
  auto clock = std::make_shared<FakeClock>();
  Host host(Options(HostOptions::Timing::RealTime), clock);
  auto recorder = host.CreateObject("App")->AddComponent<Recorder>(journal, "a");
  // Rounded to the clock's own ticks once, before it is doubled or added below, so the expected
  // wake-up times can be compared exactly.
  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / 30));

  host.RunFrame();  // frame 0 at start, delta 0, no sleep
  host.RunFrame();  // sleeps to start + 1/30
  host.RunFrame();  // to start + 2/30
  EXPECT_THAT(clock->sleeps, ElementsAre(period, period * 2));

  clock->now += 500ms;  // a stall of many periods: the next frame starts now, no burst
  host.RunFrame();
  // Read after the frame has run, yet equal to its start, because that frame neither slept nor
  // moved the clock.
  const auto stalledStart = clock->now - clock->start;
  host.RunFrame();
  ASSERT_EQ(clock->sleeps.size(), 3u);
  EXPECT_EQ(clock->sleeps[2], stalledStart + period);

  // The new period counts from the start of the previous frame, so the next wake-up is 0.1 s after
  // stalledStart + period.
  Application::SetTargetFrameRate(10);
  host.RunFrame();
  const auto tenth = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(0.1));
  ASSERT_EQ(clock->sleeps.size(), 4u);
  EXPECT_EQ(clock->sleeps[3], stalledStart + period + tenth);

  ASSERT_EQ(recorder->deltas.size(), 6u);
  EXPECT_EQ(recorder->deltas[0], 0.0f);
  EXPECT_FLOAT_EQ(recorder->deltas[1], 1.0f / 30);
  // The stalled frame reports the whole half second as its delta; the lost periods are not made up
  // by extra frames.
  EXPECT_NEAR(recorder->deltas[3], 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(recorder->deltas[5], 0.1f);
}

// Create and enable run while a component is being added; start waits for the first frame, and
// both starts come before the first update. The component that throws is neither disabled nor
// skipped: it is called again in the second frame.
TEST_F(HostTest, HooksRunInCreationOrderAndAThrowingHookDoesNotStopTheOthers) {
  std::vector<std::string> console;
  // The handle has to be held in a variable, since a scoped subscription ends with it. The console
  // vector is declared first so that it outlives the callback that writes to it.
  auto subscription = Console::MessageLogged.SubscribeScoped(
      [&](ConsoleMessageType, const std::string& message) { console.push_back(message); });
  Host host(Options(HostOptions::Timing::FixedStep));
  auto object = host.CreateObject("App");
  auto first = object->AddComponent<Recorder>(journal, "plugins");
  auto second = object->AddComponent<Recorder>(journal, "backend");
  first->throwOnUpdate = true;
  host.RunFrame();
  host.RunFrame();

  EXPECT_THAT(journal,
              ElementsAre("plugins.create", "plugins.enable", "backend.create", "backend.enable",
                          "plugins.start", "backend.start", "plugins.update", "backend.update",
                          "plugins.update", "backend.update"));
  // One message for each failing frame, carrying both the component's type name and the
  // exception's text.
  ASSERT_EQ(console.size(), 2u);
  EXPECT_THAT(console[0], HasSubstr("Recorder"));
  EXPECT_THAT(console[0], HasSubstr("update failed"));
  EXPECT_EQ(object->GetComponent<Recorder>(), first);
}

// The delta is measured from the last frame that ran, so the 2 s added during the pause reach the
// first frame after Resume in full. The skipped frame is not counted either.
TEST_F(HostTest, PauseStopsFramesAndTheFirstDeltaAfterResumeIsThePause) {
  auto clock = std::make_shared<FakeClock>();
  Host host(Options(HostOptions::Timing::RealTime), clock);
  auto object = host.CreateObject("App");
  auto a = object->AddComponent<Recorder>(journal, "a");
  auto b = object->AddComponent<Recorder>(journal, "b");
  host.RunFrame();
  host.Pause();
  clock->now += 2s;
  host.RunFrame();  // paused: nothing
  EXPECT_EQ(host.FrameCount(), 1u);
  host.Resume();
  host.RunFrame();
  // Six entries: create and enable for a, the same for b, then the two starts.
  journal.erase(journal.begin(), journal.begin() + 6);  // creation and start
  EXPECT_THAT(journal, ElementsAre("a.update", "b.update", "a.pause", "b.pause", "a.resume",
                                   "b.resume", "a.update", "b.update"));
  ASSERT_EQ(a->deltas.size(), 2u);
  EXPECT_FLOAT_EQ(a->deltas[1], 2.0f);
}

// Quit just raises a request. The next frame still does its updates, then runs the quit hooks in
// creation order, and then takes components down from the last added to the first, disabling each
// one right before destroying it.
TEST_F(HostTest, QuitRunsAtTheEndOfTheFrameThenDestroysInReverse) {
  Host host(Options(HostOptions::Timing::FixedStep));
  auto object = host.CreateObject("App");
  object->AddComponent<Recorder>(journal, "a");
  object->AddComponent<Recorder>(journal, "b");
  host.RunFrame();
  journal.clear();
  Application::Quit();
  EXPECT_TRUE(host.QuitRequested());
  EXPECT_FALSE(host.Finished());
  host.RunFrame();
  EXPECT_THAT(journal, ElementsAre("a.update", "b.update", "a.quit", "b.quit", "b.disable",
                                   "b.destroy", "a.disable", "a.destroy"));
  EXPECT_TRUE(host.Finished());
  // The test's own pointer keeps the object's memory, so it can still be asked after the host has
  // destroyed it.
  EXPECT_FALSE(object->IsAlive());
  // A finished host ignores this call: the count stays at 2, the first frame and the quitting one.
  host.RunFrame();
  EXPECT_EQ(host.FrameCount(), 2u);
}

TEST_F(HostTest, APostFromAWorkerRunsAtTheNextFrameStart) {
  Host host(Options(HostOptions::Timing::FixedStep));
  host.CreateObject("App")->AddComponent<Recorder>(journal, "a");
  host.RunFrame();
  journal.clear();
  std::thread worker(
      [this] { MainThreadQueue::Shared().Post([this] { journal.push_back("posted"); }); });
  // Joining first means the empty journal proves that the post was queued, not run on the worker,
  // and keeps the two threads from touching the journal at once.
  worker.join();
  EXPECT_TRUE(journal.empty());
  host.RunFrame();
  EXPECT_THAT(journal, ElementsAre("posted", "a.update"));
}

// A send from the host's own thread is delivered before SendMessage returns; one from a worker
// waits for the next frame and arrives ahead of the updates. The receivers on the named object
// hear it in the order they were added, passing over the Recorder between them.
TEST_F(HostTest, AMessageReachesTheNamedObjectsReceiversAtOnceOrAtTheNextFrameFromAWorker) {
  Host host(Options(HostOptions::Timing::FixedStep));
  host.CreateObject("Other")->AddComponent<HostMessageReceiver>(journal, "other");
  auto parent = host.CreateObject("Parent");
  auto target = GameObject::Create("Receiver", *parent);
  target->AddComponent<HostMessageReceiver>(journal, "first");
  target->AddComponent<Recorder>(journal, "plain");
  target->AddComponent<HostMessageReceiver>(journal, "second");
  // Gets the Recorder's create, enable and start out of the way, so the lists below hold messages
  // and updates alone.
  host.RunFrame();
  journal.clear();
  EXPECT_EQ(host.FindObject("Receiver"), target);
  EXPECT_EQ(host.FindObject("Missing"), nullptr);

  host.SendMessage("Receiver", "OnAnswer", "now");
  EXPECT_THAT(journal, ElementsAre("first:now", "second:now"));
  journal.clear();

  std::thread worker([&host] { host.SendMessage("Receiver", "OnAnswer", "later"); });
  worker.join();
  EXPECT_TRUE(journal.empty());
  host.RunFrame();
  EXPECT_THAT(journal, ElementsAre("first:later", "second:later", "plain.update"));

  std::vector<std::string> warnings;
  auto subscription = Console::MessageLogged.SubscribeScoped(
      [&](ConsoleMessageType, const std::string& message) { warnings.push_back(message); });
  // Both receivers answer false to this method, which makes one warning, not two. An unknown
  // object name also ends in a warning rather than an exception.
  host.SendMessage("Receiver", "OnOther", "x");
  host.SendMessage("Missing", "OnAnswer", "x");
  EXPECT_THAT(warnings, ElementsAre(HasSubstr("OnOther has no receiver on Receiver"),
                                    HasSubstr("no object named Missing")));
}

// The second constructor throws while the first host lives, so Current has a single answer.
TEST_F(HostTest, OneLiveHostAtATime) {
  Host host(Options(HostOptions::Timing::FixedStep));
  EXPECT_EQ(Host::Current(), &host);
  EXPECT_THROW({ Host second(Options(HostOptions::Timing::FixedStep)); },
               base::InvalidOperationException);
}

// Notes its phases and runs a routine that waits for the end of the frame.
class PhaseProbe final : public Component {
 public:
  explicit PhaseProbe(std::vector<std::string>& journal) : _journal(journal) {}

 protected:
  void OnStart() override {
    _journal.push_back("start");
    StartRoutine(EveryPhase());
  }
  void OnUpdate() override { _journal.push_back("update"); }
  void OnLateUpdate() override { _journal.push_back("late"); }

 private:
  // StartRoutine runs the body at once up to the first co_yield, which puts "routine-start" ahead
  // of the first update. The empty yield resumes in the next frame between update and late update;
  // the WaitForEndOfFrame one resumes later in that same frame, after late update.
  Routine EveryPhase() {
    _journal.push_back("routine-start");
    co_yield {};
    _journal.push_back("routine");
    co_yield std::make_shared<WaitForEndOfFrame>();
    _journal.push_back("end-of-frame");
  }
  std::vector<std::string>& _journal;
};

TEST_F(HostTest, AFrameRunsItsPhasesInOrderAndTheDeferredDestroysBeforeItsEnd) {
  Host host(Options(HostOptions::Timing::FixedStep));
  host.CreateObject("App")->AddComponent<PhaseProbe>(journal);
  auto doomed = host.CreateObject("Doomed");
  // The handler can still query the object because doomed holds a pointer to it. Its answer in the
  // first frame shows that the destroy was carried out before FrameEnded fired.
  auto subscription = host.FrameEnded.SubscribeScoped(
      [&] { journal.push_back(doomed->IsAlive() ? "frame-end alive" : "frame-end destroyed"); });
  MainThreadQueue::Shared().Post([this] { journal.push_back("posted"); });
  Destroy(doomed);
  host.RunFrame();
  host.RunFrame();
  EXPECT_THAT(journal, ElementsAre("posted", "start", "routine-start", "update", "late",
                                   "frame-end destroyed", "update", "routine", "late",
                                   "end-of-frame", "frame-end destroyed"));
  // The routine ran off its end in the second frame, and the host no longer counts it.
  EXPECT_EQ(host.Routines().Count(), 0u);
}

// Two enable_shared_from_this bases: make_shared sets neither, which AddComponent refuses.
class SharedTwice : public Component, public std::enable_shared_from_this<SharedTwice> {};

// Without the refusal, such a component would join the object with an unset weak pointer, and a
// later shared_from_this would throw std::bad_weak_ptr.
TEST_F(HostTest, AComponentWithASecondSharedFromThisBaseIsRefused) {
  Host host(Options(HostOptions::Timing::FixedStep));
  EXPECT_THROW(host.CreateObject("App")->AddComponent<SharedTwice>(),
               base::InvalidOperationException);
}

}  // namespace
}  // namespace platform::engine
