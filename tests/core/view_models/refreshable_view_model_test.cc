/*
 * Tests how view models are refreshed from a queue. Enabling, model events and MarkAsDirty each
 * leave a reason on a view model, and a pass turns the collected reasons into hook calls.
 * NotingViewModel writes each hook into a journal shared by the whole test, so comparing the
 * journal checks which hooks ran and in what order. Edit works on the model under its guard, and
 * Frame runs the pass. Later tests cover passes that are postponed, nested, failing or on the
 * wrong thread, then the keyed event route and the text form of the reason flags.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/keyed_event_route.h"
#include "core/view_models/refreshable_mask.h"
#include "core/view_models/refreshable_view_model.h"
#include "core/view_models/typed_properties.h"
#include "support/scoped_service.h"
#include "support/view_models/view_model_test_app.h"

namespace core {
namespace {

using logging::LoggingLevel;
using Strings = std::vector<std::string>;
using test::ITestModelReadonly;
using test::TestModel;

// Marks normalization ticks with their own reason, as the gameplay subscriber does.
class TickSubscriber : public RefreshableViewModelSubscriber<ITestModelReadonly> {
 public:
  using RefreshableViewModelSubscriber::RefreshableViewModelSubscriber;
  // When this reason is the only one collected, the pass calls RefreshOnNormalized. Through plain
  // Enable the tick would carry the default event reason and cause a full Refresh.
  void EnableOnNormalized(IEvent<ITestModelReadonly>& e) {
    EnableCustom(e, [this](const GuardRef<ITestModelReadonly>&) {
      MarkAsDirty(RefreshableMask::EventOnNormalized);
    });
  }
};

using TestRootBase = RootRefreshableViewModel<ITestModelReadonly, TickSubscriber>;

// Notes its hooks as "<name>.<hook>" and shows the model's value.
class NotingViewModel final : public TestRootBase {
 public:
  // The journal is kept by reference and has to outlive the view model. Sharing one between view
  // models is what makes their relative order visible.
  NotingViewModel(std::string name, Strings& journal) : _name(std::move(name)), _journal(journal) {}

  IntProperty Value;
  VIEW_MODEL(NotingViewModel, TestRootBase, VM_FIELD(Value))

  std::optional<int> item;          // subscribes OnItem for this argument only
  std::optional<int> keyedItem;     // the same through the event's keyed route
  std::function<void()> onRefresh;  // runs inside Refresh

 protected:
  // `item` and `keyedItem` are read only here, during the first refresh or a resubscription. Set
  // them before the frame that follows Enable(), or they have no effect.
  void Subscribe(TickSubscriber& subscriber, GuardRef<ITestModelReadonly> guard) override {
    Note("Subscribe");
    subscriber.Enable(guard.Model()->OnChanged);
    if (item) subscriber.Enable(guard.Model()->OnItem, *item);
    if (keyedItem) subscriber.EnableKeyed(guard.Model()->OnItem, *keyedItem);
    subscriber.EnableOnNormalized(guard.Model()->OnNormalized);
  }
  // The note and the value come before onRefresh, so a callback that throws still leaves "Refresh"
  // in the journal and the new value in place.
  void Refresh(GuardRef<ITestModelReadonly> guard) override {
    Note("Refresh");
    Value.Set(guard.Model()->Value());
    if (onRefresh) onRefresh();
  }
  void RefreshOnNormalized(GuardRef<ITestModelReadonly>) override { Note("RefreshOnNormalized"); }
  void OnReady() override {
    // Noted before the base call, so "OnReady" stands ahead of anything the base raises, such as
    // the Ready event.
    Note("OnReady");
    TestRootBase::OnReady();
  }
  void OnEnabled() override { Note("OnEnabled"); }
  void OnDisabled() override { Note("OnDisabled"); }

 private:
  void Note(const char* hook) { _journal.push_back(_name + "." + hook); }
  std::string _name;
  Strings& _journal;
};

class RefreshableViewModelTest : public test::ViewModelTestApp {
 protected:
  // The view model is returned disabled. Its options can still be set before Enable().
  std::shared_ptr<NotingViewModel> Make(const std::string& name) {
    auto viewModel = std::make_shared<NotingViewModel>(name, journal);
    viewModel->Ready().Subscribe([this, name] { journal.push_back(name + ".Ready"); });
    return viewModel;
  }
  // Enabled and through its first refresh, with the journal cleared.
  std::shared_ptr<NotingViewModel> MakeReady(const std::string& name) {
    auto viewModel = Make(name);
    viewModel->Enable();
    Frame();
    // This empties the journal for every view model, not just the new one. Call MakeReady before
    // the steps whose notes a test wants to compare.
    journal.clear();
    return viewModel;
  }
  Strings journal;
};

TEST_F(RefreshableViewModelTest, TheFirstRefreshSubscribesRefreshesAndAnnouncesReadiness) {
  // Changed before the view model exists, so the 7 seen below comes from the first refresh and not
  // from an event.
  Edit([](TestModel& m) { m.SetValue(7); });
  auto a = Make("a");
  auto watch = Watch(a->Value);
  a->Enable();
  // OnEnabled runs inside Enable() itself; the other hooks wait for the pass.
  EXPECT_EQ(journal, Strings{"a.OnEnabled"});
  Frame();
  EXPECT_EQ(journal, (Strings{"a.OnEnabled", "a.Subscribe", "a.Refresh", "a.OnReady", "a.Ready"}));
  EXPECT_EQ(watch->Values(), std::vector<int32_t>{7});  // set in the refresh step, seen this frame
  a->Enable();                                          // already enabled: nothing is queued
  Frame();
  EXPECT_EQ(journal.size(), 5U);
}

TEST_F(RefreshableViewModelTest, ReasonsCollectedBetweenPassesGiveOneRefreshOfTheRightKind) {
  struct Case {
    const char* name;
    std::function<void(TestModel&, NotingViewModel&)> act;
    Strings refreshes;
  };
  // A tick alone gives the light refresh. Any other reason next to it, from an event or a direct
  // request, turns the pass into one full Refresh and the light one is not run as well.
  const Case cases[] = {
      {"ten events",
       [](TestModel& m, NotingViewModel&) {
         // The arguments 0 to 9 include the subscribed 3, so eleven events get through (ten
         // OnChanged and one OnItem) and still give a single Refresh.
         for (int i = 0; i < 10; ++i) {
           m.OnChanged.Enqueue();
           m.OnItem.Enqueue(i);
         }
       },
       {"Refresh"}},
      {"only ticks",
       [](TestModel& m, NotingViewModel&) { m.OnNormalized.Enqueue(); },
       {"RefreshOnNormalized"}},
      {"a tick and an event",
       [](TestModel& m, NotingViewModel&) {
         m.OnNormalized.Enqueue();
         m.OnChanged.Enqueue();
       },
       {"Refresh"}},
      {"a tick and a request",
       [](TestModel& m, NotingViewModel& vm) {
         m.OnNormalized.Enqueue();
         vm.MarkAsDirty();
       },
       {"Refresh"}},
      {"an argument filtered out", [](TestModel& m, NotingViewModel&) { m.OnItem.Enqueue(4); }, {}},
      {"the argument subscribed",
       [](TestModel& m, NotingViewModel&) { m.OnItem.Enqueue(3); },
       {"Refresh"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = Make("a");
    // Set before Enable(), because the subscription is made in the first pass. It lets OnItem(3)
    // through and stops OnItem(4).
    a->item = 3;
    a->Enable();
    Frame();
    journal.clear();
    Edit([&](TestModel& m) { c.act(m, *a); });
    Frame();
    Strings expected;
    for (const std::string& hook : c.refreshes) expected.push_back("a." + hook);
    EXPECT_EQ(journal, expected);
    // Ends this case's subscriptions, then drops the "OnDisabled" note so that the next case
    // starts with an empty journal.
    a->Disable();
    journal.clear();
  }
}

TEST_F(RefreshableViewModelTest, ADisabledViewModelIsNotRefreshedNorSubscribed) {
  auto a = Make("a");
  a->Enable();
  // Disabled before any pass has run, so the queued first refresh is dropped and Subscribe is
  // never called.
  a->Disable();
  Frame();
  EXPECT_EQ(journal, (Strings{"a.OnEnabled", "a.OnDisabled"}));

  auto b = MakeReady("b");
  b->Disable();
  b->MarkAsDirty();  // silent
  Edit([](TestModel& m) { m.OnChanged.Enqueue(); });
  Frame();
  EXPECT_EQ(journal, Strings{"b.OnDisabled"});
  // A direct MarkAsDirty on a disabled view model is ignored without a log entry. A mark that
  // comes from an event is logged as an error, as a later test shows.
  EXPECT_EQ(logs.Count(LoggingLevel::Error), 0U);
}

TEST_F(RefreshableViewModelTest, APassRunsWhatItsRefreshesQueueAndSkipsWhatTheyDisable) {
  auto parent = MakeReady("parent");
  auto later = MakeReady("later");
  auto child = Make("child");
  bool first = true;
  parent->onRefresh = [&] {
    child->Enable();
    later->Disable();
    // The exchange lets the parent queue itself only once. Without it each of its refreshes would
    // queue another one into the pass that is still running.
    if (std::exchange(first, false)) parent->MarkAsDirty();  // a second refresh in the same pass
  };
  parent->MarkAsDirty();
  later->MarkAsDirty();
  // MakeReady has already run refreshes, so only the difference from here on means anything.
  const uint64_t before = refreshQueue->RefreshedCount();
  Frame();
  // The child was queued before the parent marked itself again, so it goes first. The parent's
  // second refresh calls Enable and Disable again, which adds no notes because nothing changes.
  // `later` was queued too but is skipped once disabled.
  EXPECT_EQ(journal,
            (Strings{"parent.Refresh", "child.OnEnabled", "later.OnDisabled", "child.Subscribe",
                     "child.Refresh", "child.OnReady", "child.Ready", "parent.Refresh"}));
  // The count is of the refreshes that ran: the parent's two and the child's first.
  EXPECT_EQ(refreshQueue->RefreshedCount() - before, 3U);
}

TEST_F(RefreshableViewModelTest, ResubscribingRunsTheFirstRefreshAgain) {
  auto a = MakeReady("a");
  a->MarkAsDirtyAndResubscribe();
  Frame();
  // The whole first-refresh sequence is repeated, readiness included, but not OnEnabled, since the
  // view model was never disabled.
  EXPECT_EQ(journal, (Strings{"a.Subscribe", "a.Refresh", "a.OnReady", "a.Ready"}));
  journal.clear();
  Edit([](TestModel& m) { m.OnChanged.Enqueue(); });
  Frame();
  EXPECT_EQ(journal, Strings{"a.Refresh"});  // subscribed once, not twice
}

TEST_F(RefreshableViewModelTest, AModelHeldByAnotherThreadPostponesThePass) {
  auto a = MakeReady("a");
  a->MarkAsDirty();
  {
    // The worker keeps the model until `hold` goes out of scope at the end of this block.
    auto hold = HoldModelOnWorker();
    // False means the model was busy. The call does not wait, and the mark on `a` stays queued.
    EXPECT_FALSE(refreshQueue->TryRefresh());
    Frame();
    EXPECT_TRUE(journal.empty());
  }
  // No new mark is made: the one from before the block is still there and runs now.
  Frame();
  EXPECT_EQ(journal, Strings{"a.Refresh"});
}

TEST_F(RefreshableViewModelTest, TheWaitingPassReusesTheGuardTheThreadHolds) {
  auto a = MakeReady("a");
  a->MarkAsDirty();
  Edit([&](TestModel& m) {
    m.SetValue(5);
    // Edit already holds the model guard on this thread. Refresh() is the form that waits for the
    // model, so it has to accept that guard instead of waiting for its own caller. No Frame is
    // needed, as the pass runs right here.
    refreshQueue->Refresh();
  });
  EXPECT_EQ(journal, Strings{"a.Refresh"});
  EXPECT_EQ(a->Value.Value(), 5);
}

TEST_F(RefreshableViewModelTest, AFailingRefreshIsLoggedAndTheOthersRun) {
  auto a = MakeReady("a");
  auto b = MakeReady("b");
  a->onRefresh = [] { throw std::runtime_error("refresh failed"); };
  // Marked before b, so the failure comes first and b's refresh shows that the pass went on.
  a->MarkAsDirty();
  b->MarkAsDirty();
  Frame();
  EXPECT_EQ(journal, (Strings{"a.Refresh", "b.Refresh"}));
  auto logged = logs.Find(LoggingLevel::Error, "Refresh error");
  ASSERT_TRUE(logged);
  // The log entry carries the exception itself, so its message can be checked apart from the log
  // text.
  EXPECT_EQ(base::ExceptionMessage(logged->Exception), "refresh failed");
  journal.clear();
  Edit([](TestModel& m) { m.OnChanged.Enqueue(); });  // clean again, and still subscribed
  Frame();
  EXPECT_EQ(journal, (Strings{"a.Refresh", "b.Refresh"}));
}

TEST_F(RefreshableViewModelTest, AViewModelDestroyedWhileQueuedIsSkipped) {
  auto a = MakeReady("a");
  auto b = MakeReady("b");
  a->MarkAsDirty();
  b->MarkAsDirty();
  // This was the last owner. A queue entry does not keep a view model alive, and a skipped entry
  // is not added to the count.
  a.reset();
  const uint64_t before = refreshQueue->RefreshedCount();
  Frame();
  EXPECT_EQ(journal, Strings{"b.Refresh"});
  EXPECT_EQ(refreshQueue->RefreshedCount() - before, 1U);
  EXPECT_EQ(logs.Count(LoggingLevel::Error), 0U);
}

TEST_F(RefreshableViewModelTest, APassOffTheMainThreadIsLoggedAndRunsNothing) {
  auto a = MakeReady("a");
  a->MarkAsDirty();
  bool answer = false;
  std::thread worker([&] { answer = refreshQueue->TryRefresh(); });
  // Joining first makes it valid to read `answer` and the log from this thread.
  worker.join();
  // True although nothing was refreshed, because false is kept for a busy model. The queue logs
  // the error itself; an exception that left the thread function would end the process.
  EXPECT_TRUE(answer);
  auto logged = logs.Find(LoggingLevel::Error, "Refresh error");
  ASSERT_TRUE(logged);
  EXPECT_NE(base::ExceptionMessage(logged->Exception).find("Method must be called on Main Thread"),
            std::string::npos);
  // The refused pass did not use up the mark, so the next one on the main thread still refreshes
  // `a`.
  Frame();
  EXPECT_EQ(journal, Strings{"a.Refresh"});
}

TEST_F(RefreshableViewModelTest, APassFromInsideAPassIsWarnedAbout) {
  auto a = MakeReady("a");
  auto b = MakeReady("b");
  // The inner call answers true and leaves the rest to the outer pass, so b is refreshed once and
  // after a.
  a->onRefresh = [&] { EXPECT_TRUE(refreshQueue->TryRefresh()); };
  a->MarkAsDirty();
  b->MarkAsDirty();
  Frame();
  EXPECT_EQ(journal, (Strings{"a.Refresh", "b.Refresh"}));
  EXPECT_TRUE(
      logs.Contains(LoggingLevel::Warn, "Refresh is called but queue is already under processing"));
}

TEST_F(RefreshableViewModelTest, AnUninitialisedQueueRefusesWorkInsteadOfKeepingIt) {
  auto stale = std::make_shared<TestRefreshQueue>(mainThread, modelService);
  stale->Initialize();
  std::shared_ptr<NotingViewModel> early;
  std::shared_ptr<NotingViewModel> late;
  {
    // A view model takes its queue when it is constructed. Both made in this block stay tied to
    // `stale` after the registration has ended.
    test::ScopedService<IRefreshableViewModelQueue<ITestModelReadonly>> scoped(stale);
    early = Make("early");
    late = Make("late");
  }
  early->Enable();
  stale->Uninitialize();
  early->Disable();  // silent
  EXPECT_FALSE(early->Enabled());
  try {
    // The queue refuses the new entry, and the view model has to end up disabled with no OnEnabled
    // noted, rather than enabled and never refreshed.
    late->Enable();
    FAIL() << "no exception";
  } catch (const base::ObjectDisposedException& e) {
    EXPECT_EQ(e.ObjectName(), "RefreshableViewModelQueue");
  }
  EXPECT_FALSE(late->Enabled());
  late->MarkAsDirty();  // disabled: silent
  EXPECT_EQ(journal, (Strings{"early.OnEnabled", "early.OnDisabled"}));
  // Checked before the TryRefresh below, which does log an error.
  EXPECT_EQ(logs.Count(LoggingLevel::Error), 0U);
  // Same answer as for the wrong thread: true, with the exception in the log.
  EXPECT_TRUE(stale->TryRefresh());
  auto logged = logs.Find(LoggingLevel::Error, "Refresh error");
  ASSERT_TRUE(logged);
  EXPECT_NE(base::ExceptionAs<base::ObjectDisposedException>(logged->Exception), nullptr);
}

TEST_F(RefreshableViewModelTest, EventsReachingADisabledViewModelAreLoggedWithTheirReasons) {
  // A subscriber whose owner is disabled while an event of it is still on its way.
  auto a = MakeReady("a");
  a->Disable();
  // Disabling released the subscriptions, so this one is added by hand to let an event reach a
  // disabled owner. The logged text names the class and the reason that came with the event.
  a->Subscriber.Enable(modelService->Model()->OnChanged);
  Edit([](TestModel& m) { m.OnChanged.Enqueue(); });
  Frame();
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error,
                            "NotingViewModel - MarkAsDirty() is called for disabled ViewModel by "
                            "event\nFlag: EventDefault"));
}

TEST_F(RefreshableViewModelTest,
       AKeyedSubscriptionReachesOnlyTheViewModelsOfItsKeyThroughOneRoute) {
  auto a = Make("a");
  auto b = Make("b");
  auto c = Make("c");
  a->keyedItem = 1;
  b->keyedItem = 2;
  c->keyedItem = 1;
  for (const auto& viewModel : {a, b, c}) viewModel->Enable();
  Frame();
  auto& event = modelService->Model()->OnItem;
  // Three view models but two keys, as a and c share key 1.
  EXPECT_EQ((KeyedEventRoute<ITestModelReadonly, int>::Of(event)->KeysCount()), 2u);
  journal.clear();
  Edit([](TestModel& m) { m.OnItem.Enqueue(1); });
  Frame();
  // b listens to key 2 and is not marked at all.
  EXPECT_EQ(journal, (Strings{"a.Refresh", "c.Refresh"}));

  a->Disable();
  journal.clear();
  Edit([](TestModel& m) { m.OnItem.Enqueue(1); });
  Frame();
  EXPECT_EQ(journal, (Strings{"c.Refresh"})) << "a disabled view model left the route";
  b->Disable();
  c->Disable();
  // No Frame is needed before this check: disabling releases a registration at once, and a key
  // goes with its last one.
  EXPECT_EQ((KeyedEventRoute<ITestModelReadonly, int>::Of(event)->KeysCount()), 0u)
      << "the last registration's release dropped the route";
}

TEST_F(RefreshableViewModelTest, AFiringRunsTheMarksItsKeyHadWhenItBegan) {
  using Route = KeyedEventRoute<ITestModelReadonly, int>;
  auto& event = modelService->Model()->OnItem;
  const auto route = Route::Of(event);
  // The target of one mark. `then`, if set, runs after the name is noted and lets a mark change
  // the route in the middle of a firing.
  struct Noted {
    Strings* journal;
    std::string name;
    std::function<void()> then;
  };
  const auto run = [](void* target) {
    auto& noted = *static_cast<Noted*>(target);
    noted.journal->push_back(noted.name);
    if (noted.then) noted.then();
  };
  // Key 1 within the marks a firing copies without allocating, key 2 beyond them.
  struct Case {
    int key;
    size_t marks;
  };
  for (const Case c : {Case{1, 2}, Case{2, Route::kInlineMarks + 3}}) {
    SCOPED_TRACE(c.key);
    // The route holds raw pointers to the marks. Separate allocations keep those addresses valid
    // while the vector grows.
    std::vector<std::unique_ptr<Noted>> marks;
    std::vector<base::HandlerId> ids;
    for (size_t i = 0; i < c.marks; ++i) {
      marks.push_back(std::make_unique<Noted>(Noted{&journal, std::to_string(i), {}}));
      ids.push_back(route->Add(c.key, {run, marks.back().get()}));
    }
    // The first mark drops the last one and adds another: this firing still runs the last one
    // and not the new one; the next firing runs the new one and not the last.
    Noted added{&journal, "added", {}};
    marks.front()->then = [&] {
      route->Remove(c.key, ids.back());
      // The new id takes the removed one's place, so the cleanup at the end of the case removes
      // "added" as well.
      ids.back() = route->Add(c.key, {run, &added});
      marks.front()->then = nullptr;
    };
    Strings first;
    Strings second;
    // With two marks the first firing gives 0, 1 and the second gives 0, added.
    for (size_t i = 0; i < c.marks; ++i) first.push_back(std::to_string(i));
    for (size_t i = 0; i + 1 < c.marks; ++i) second.push_back(std::to_string(i));
    second.emplace_back("added");
    journal.clear();
    Edit([&](TestModel& m) { m.OnItem.Enqueue(c.key); });
    Frame();
    EXPECT_EQ(journal, first);
    journal.clear();
    Edit([&](TestModel& m) { m.OnItem.Enqueue(c.key); });
    Frame();
    EXPECT_EQ(journal, second);
    // The targets are locals of this loop step, so their marks must leave the route before they
    // are destroyed. It also brings the key count back to zero for the final check.
    for (const base::HandlerId id : ids) route->Remove(c.key, id);
  }
  EXPECT_EQ(route->KeysCount(), 0u);
}

TEST_F(RefreshableViewModelTest, EachPassHasANumberOfItsOwnThatItsRefreshesShare) {
  auto a = Make("a");
  auto b = Make("b");
  std::vector<uint64_t> seen;
  a->onRefresh = [&] { seen.push_back(CurrentRefreshPass()); };
  b->onRefresh = [&] { seen.push_back(CurrentRefreshPass()); };
  a->Enable();
  b->Enable();
  Frame();
  a->MarkAsDirty();
  Frame();
  // The entries are a and b from the first pass, then a from the second.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NE(seen[0], 0u);
  EXPECT_EQ(seen[0], seen[1]) << "one pass";
  EXPECT_NE(seen[2], seen[0]) << "the next pass";
  EXPECT_NE(seen[2], 0u);
  // Zero is kept for "no pass running", which is why the numbers above must not be zero.
  EXPECT_EQ(CurrentRefreshPass(), 0u) << "outside a pass";
}

TEST(RefreshableMaskTest, FlagsTextNamesTheLargestValuesAscending) {
  struct Case {
    RefreshableMask mask;
    const char* text;
  };
  // One bit without a name turns the whole value into a number, even next to a named flag.
  // FirstRefresh is the sign bit: -2147483648 + 256 = -2147483392. It is still listed after
  // MarkAsDirty, so names are ordered by unsigned value.
  const Case cases[] = {
      {RefreshableMask{}, "0"},
      {RefreshableMask::EventDefault, "EventDefault"},
      {RefreshableMask::MarkAsDirty | RefreshableMask::FirstRefresh, "MarkAsDirty, FirstRefresh"},
      {RefreshableMask::EventA | RefreshableMask::EventC | RefreshableMask::EventOnNormalized,
       "EventA, EventC, EventOnNormalized"},
      {RefreshableMask::CustomEvents | RefreshableMask::EventDefault, "CustomEvents, EventDefault"},
      {static_cast<RefreshableMask>(256), "256"},
      {static_cast<RefreshableMask>(256) | RefreshableMask::FirstRefresh, "-2147483392"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ToString(c.mask), c.text);
  }
}

}  // namespace
}  // namespace core
