#include "core/models/events/event_queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <list>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/events/event.h"
#include "support/app_fixture.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/test_model.h"

namespace core::test {
namespace {

// An argument equal to another of the same key whatever its payload, so that a test sees which
// raising's instance the queue delivers; a payload may run code when the queue lets it go.
struct KeyedQueueArgument {
  int key = 0;
  std::string payload;
  std::shared_ptr<void> held;

  bool operator==(const KeyedQueueArgument& other) const { return key == other.key; }
};

// The same, with a move that may throw: the queue cannot swap it into a waiting record and keeps
// a new record instead.
struct ThrowingMoveQueueArgument {
  int key = 0;
  std::string payload;
  std::shared_ptr<void> held;

  ThrowingMoveQueueArgument(int k, std::string p, std::shared_ptr<void> h)
      : key(k), payload(std::move(p)), held(std::move(h)) {}
  ThrowingMoveQueueArgument(const ThrowingMoveQueueArgument&) = default;
  ThrowingMoveQueueArgument(ThrowingMoveQueueArgument&& other) noexcept(false)
      : key(other.key), payload(std::move(other.payload)), held(std::move(other.held)) {}
  ThrowingMoveQueueArgument& operator=(const ThrowingMoveQueueArgument&) = default;
  ThrowingMoveQueueArgument& operator=(ThrowingMoveQueueArgument&& other) noexcept(false) {
    key = other.key;
    payload = std::move(other.payload);
    held = std::move(other.held);
    return *this;
  }
  ~ThrowingMoveQueueArgument() = default;

  bool operator==(const ThrowingMoveQueueArgument& other) const { return key == other.key; }
};

// A key whose hash is shared by every third key, so that the queue's index probes past records
// of other keys.
struct CollidingQueueKey {
  int key = 0;

  bool operator==(const CollidingQueueKey& other) const = default;
};

// A key that is its own hash, so that a test can give a record the hash of another event's.
struct HashedQueueKey {
  std::size_t hash = 0;

  bool operator==(const HashedQueueKey& other) const = default;
};

}  // namespace
}  // namespace core::test

template <>
struct std::hash<core::test::KeyedQueueArgument> {
  std::size_t operator()(const core::test::KeyedQueueArgument& value) const {
    return std::hash<int>{}(value.key);
  }
};

template <>
struct std::hash<core::test::ThrowingMoveQueueArgument> {
  std::size_t operator()(const core::test::ThrowingMoveQueueArgument& value) const {
    return std::hash<int>{}(value.key);
  }
};

template <>
struct std::hash<core::test::CollidingQueueKey> {
  std::size_t operator()(const core::test::CollidingQueueKey& value) const {
    return static_cast<std::size_t>(value.key % 3);
  }
};

template <>
struct std::hash<core::test::HashedQueueKey> {
  std::size_t operator()(const core::test::HashedQueueKey& value) const { return value.hash; }
};

namespace core::test {
namespace {

using TestEventQueue = EventQueue<TestModel, ITestModel, ITestModelReadonly>;

using logging::LoggingLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Queued arguments are compared and hashed.
static_assert(EventArgument<int> && EventArgument<std::string>);
static_assert(!EventArgument<std::vector<int>>);  // no std::hash

class EventQueueTest : public AppFixture {
 protected:
  void SetUp() override {
    Add<TestModelService>(service);
    Add<TestEventQueue, IEventQueue<TestModel>, IEventQueue<ITestModel>,
        IEventQueue<ITestModelReadonly>>(queue);
    app.Initialize();
  }

  IGuardService<TestModel>& Guards() { return *service; }

  // Subscribes a handler that notes `name` and the argument it receives.
  template <class TModel, class... TArg>
  void Note(IEvent<TModel, TArg...>& e, std::string name) {
    e.Subscribe(
        [this, name = std::move(name)](const GuardRef<TModel>& model, const TArg&... arg) {
          EXPECT_TRUE(model.Acquired());
          journal.push_back(name + ((" " + std::to_string(arg)) + ... + ""));
        },
        "View");
  }

  std::shared_ptr<TestModelService> service = std::make_shared<TestModelService>();
  std::shared_ptr<TestEventQueue> queue = std::make_shared<TestEventQueue>(service);
  test_support::LogCapture logs;
  std::vector<std::string> journal;
};

TEST_F(EventQueueTest, BusyModelDeliversNothingUntilTheEditGuardIsReleased) {
  Event<TestModel> changed("MapWrapper.OnChanged");
  Event<TestModel, int> value("MapWrapper.OnValue");
  Note(changed, "changed");
  Note(value, "value");
  changed.Enqueue();
  value.Enqueue(7);

  std::latch held(1);
  std::latch release(1);
  std::thread editor([&] {
    Guard<TestModel> guard = Guards().Edit();
    held.count_down();
    release.wait();
  });
  held.wait();
  EXPECT_FALSE(queue->TryDispatch());
  EXPECT_THAT(journal, IsEmpty());
  release.count_down();
  editor.join();

  EXPECT_TRUE(queue->TryDispatch());
  EXPECT_THAT(journal, ElementsAre("changed", "value 7"));
  journal.clear();
  EXPECT_TRUE(queue->TryDispatch());  // nothing queued is still a success
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(EventQueueTest, RepeatedRaisesAreDeliveredOnceAtTheirLatestPlace) {
  Event<TestModel> changed("MapWrapper.OnChanged");
  Event<TestModel, int> value("MapWrapper.OnValue");
  Event<TestModel, int> other("MapWrapper.OnOther");  // same argument, another event
  Note(changed, "changed");
  Note(value, "value");
  Note(other, "other");
  changed.Enqueue();
  value.Enqueue(1);
  changed.Enqueue();
  value.Enqueue(2);
  other.Enqueue(1);
  changed.Enqueue();
  value.Enqueue(1);

  EXPECT_TRUE(queue->TryDispatch());
  EXPECT_THAT(journal, ElementsAre("value 2", "other 1", "changed", "value 1"));
}

TEST_F(EventQueueTest, AnEqualArgumentIsDeliveredAsItsLatestRaisingGaveIt) {
  Event<TestModel, KeyedQueueArgument> keyed("MapWrapper.OnKeyed");
  Event<TestModel> released("MapWrapper.OnReleased");
  Note(released, "released");
  keyed.Subscribe(
      [this](const GuardRef<TestModel>&, const KeyedQueueArgument& arg) {
        journal.push_back("keyed " + std::to_string(arg.key) + " " + arg.payload);
      },
      "View");
  // The first raising's payload raises an event when the queue lets it go: it must be let go
  // of after the queue's lock.
  std::shared_ptr<int> raiser(new int(0), [&](int* p) {
    delete p;
    released.Enqueue();
  });
  keyed.Enqueue(KeyedQueueArgument{1, "first", std::move(raiser)});
  keyed.Enqueue(KeyedQueueArgument{2, "other", nullptr});
  keyed.Enqueue(KeyedQueueArgument{1, "latest", nullptr});

  EXPECT_TRUE(queue->TryDispatch());
  EXPECT_THAT(journal, ElementsAre("keyed 2 other", "keyed 1 latest", "released"));
}

// A raising equal to a waiting record hands it the latest argument (in place, or in a new record
// when the argument's move may throw): the former argument is let go of at that raising, not
// held until the frame, and the latest one is delivered.
template <class TArgument>
void ExpectTheLatestArgumentReplacesTheWaitingOne(TestEventQueue& queue,
                                                  std::vector<std::string>& journal) {
  Event<TestModel, TArgument> keyed("MapWrapper.OnKeyed");
  keyed.Subscribe(
      [&](const GuardRef<TestModel>&, const TArgument& arg) {
        journal.push_back(std::to_string(arg.key) + " " + arg.payload + " " +
                          std::to_string(arg.held.use_count()));
      },
      "View");
  auto first = std::make_shared<int>(1);
  auto latest = std::make_shared<int>(2);
  const std::weak_ptr<int> firstHeld = first;
  keyed.Enqueue(TArgument{1, "first", std::move(first)});
  keyed.Enqueue(TArgument{2, "other", nullptr});
  keyed.Enqueue(TArgument{1, "latest", latest});
  EXPECT_TRUE(firstHeld.expired());
  EXPECT_EQ(latest.use_count(), 2);  // the test's and the waiting record's
  latest.reset();

  EXPECT_TRUE(queue.TryDispatch());
  EXPECT_THAT(journal, ElementsAre("2 other 0", "1 latest 1"));
}

TEST_F(EventQueueTest, AWaitingRecordTakesTheLatestArgumentAndLetsTheFormerGo) {
  static_assert(std::is_nothrow_move_constructible_v<KeyedQueueArgument>);
  static_assert(!std::is_nothrow_move_constructible_v<ThrowingMoveQueueArgument>);
  {
    SCOPED_TRACE("swapped in place");
    ExpectTheLatestArgumentReplacesTheWaitingOne<KeyedQueueArgument>(*queue, journal);
  }
  journal.clear();
  {
    SCOPED_TRACE("a new record");
    ExpectTheLatestArgumentReplacesTheWaitingOne<ThrowingMoveQueueArgument>(*queue, journal);
  }
}

// Hundreds of records, most sharing their hash with others, raised again in a random order and
// during the dispatch (so records leave the index while others wait): the queue delivers them as
// a list that moves a raised record to its back does.
TEST_F(EventQueueTest, ManyCollidingRecordsAreDeliveredAsAnOrderedListOfThemIs) {
  constexpr int kKeys = 300;
  Event<TestModel, CollidingQueueKey> keyed("Wrapper.OnKeyed");
  Event<TestModel> plain("Wrapper.OnPlain");
  constexpr int kPlain = -1;
  std::list<int> model;
  auto raiseInModel = [&](int key) {
    model.remove(key);
    model.push_back(key);
  };
  // The key raised again when `key` is delivered, while the dispatch's budget lasts.
  auto chained = [](int key) { return key == kPlain ? 0 : (key * 7 + 3) % kKeys; };
  int budget = 0;
  std::vector<int> delivered;
  auto onDelivered = [&](int key) {
    delivered.push_back(key);
    if (budget-- > 0) keyed.Enqueue(CollidingQueueKey{chained(key)});
  };
  keyed.Subscribe(
      [&](const GuardRef<TestModel>&, const CollidingQueueKey& k) { onDelivered(k.key); }, "View");
  plain.Subscribe([&](const GuardRef<TestModel>&) { onDelivered(kPlain); }, "View");

  std::mt19937 random(17);
  for (int frame = 0; frame < 4; ++frame) {
    for (int i = 0; i < 2000; ++i) {
      const int key = static_cast<int>(random() % (kKeys + 1)) - 1;
      if (key == kPlain) {
        plain.Enqueue();
      } else {
        keyed.Enqueue(CollidingQueueKey{key});
      }
      raiseInModel(key);
    }
    std::vector<int> expected;
    for (int left = 150; !model.empty();) {
      const int key = model.front();
      model.pop_front();
      expected.push_back(key);
      if (left-- > 0) raiseInModel(chained(key));
    }
    budget = 150;
    delivered.clear();
    EXPECT_TRUE(queue->TryDispatch());
    EXPECT_EQ(delivered, expected) << "frame " << frame;
  }
}

// Records of two events with one hash (an argument-less event's and keyed records given its hash,
// as the queue combines the event's address with the argument's hash) are told apart.
TEST_F(EventQueueTest, RecordsOfAnotherEventWithTheSameHashStayApart) {
  Event<TestModel> plain("Wrapper.OnPlain");
  Event<TestModel, HashedQueueKey> keyed("Wrapper.OnKeyed");
  const IEventNoExcept<GuardRef<TestModel>>& plainCore = *plain.Core();
  const IEventNoExcept<GuardRef<TestModel>, HashedQueueKey>& keyedCore = *keyed.Core();
  const std::size_t plainHash = std::hash<const void*>{}(&plainCore);
  const HashedQueueKey same{(std::hash<const void*>{}(&keyedCore) * 397) ^ plainHash};
  const HashedQueueKey lowBit{same.hash ^ 1u};  // the index ignores the lowest bit
  plain.Subscribe([&](const GuardRef<TestModel>&) { journal.emplace_back("plain"); }, "View");
  keyed.Subscribe(
      [&](const GuardRef<TestModel>&, const HashedQueueKey& key) {
        journal.emplace_back(key == same ? "same" : "lowBit");
      },
      "View");

  plain.Enqueue();
  keyed.Enqueue(same);
  keyed.Enqueue(lowBit);
  plain.Enqueue();
  keyed.Enqueue(same);
  EXPECT_TRUE(queue->TryDispatch());
  keyed.Enqueue(same);
  plain.Enqueue();
  keyed.Enqueue(same);
  EXPECT_TRUE(queue->TryDispatch());
  EXPECT_THAT(journal, ElementsAre("lowBit", "plain", "same", "plain", "same"));
}

TEST_F(EventQueueTest, RecordsKeepTheirOrderAcrossFramesThatReuseTheQueuesPlaces) {
  Event<TestModel> a("Wrapper.OnA");
  Event<TestModel> b("Wrapper.OnB");
  Event<TestModel, int> value("Wrapper.OnValue");
  Note(a, "a");
  Note(b, "b");
  Note(value, "value");
  for (int frame = 0; frame < 3; ++frame) {
    a.Enqueue();
    value.Enqueue(frame);
    b.Enqueue();
    a.Enqueue();
    value.Enqueue(7);
    b.Enqueue();
    EXPECT_TRUE(queue->TryDispatch());
  }
  EXPECT_THAT(journal, ElementsAre("value 0", "a", "value 7", "b", "value 1", "a", "value 7", "b",
                                   "value 2", "a", "value 7", "b"));
}

// An event keeps where its record waits; the queue checks that hint before trusting it. Each
// case's raises alternate between the event (hinted) and its core raised on the queue directly
// (the index's road); the same record must be found either way, and a hint that names a node
// the queue emptied and reused for another record, or freed, must not be trusted.
TEST_F(EventQueueTest, AnEventsHintFindsItsRecordAsTheIndexDoesAndIsNotTrustedOnceStale) {
  Event<TestModel> plain("Wrapper.OnPlain");
  Event<TestModel> other("Wrapper.OnOther");
  Event<TestModel, CollidingQueueKey> keyed("Wrapper.OnKeyed");  // keys 1 and 4 share a hash
  Note(plain, "plain");
  Note(other, "other");
  keyed.Subscribe(
      [this](const GuardRef<TestModel>&, const CollidingQueueKey& k) {
        journal.push_back("keyed " + std::to_string(k.key));
      },
      "View");
  IEventQueue<TestModel>& direct = *queue;
  auto dispatched = [&] {
    journal.clear();
    EXPECT_TRUE(queue->TryDispatch());
    return journal;
  };

  // Found by the hint, by the index, and from another thread.
  plain.Enqueue();
  other.Enqueue();
  direct.Enqueue(plain.Core());
  keyed.Enqueue(CollidingQueueKey{1});
  plain.Enqueue();
  keyed.Enqueue(CollidingQueueKey{4});
  std::thread([&] { keyed.Enqueue(CollidingQueueKey{1}); }).join();
  direct.Enqueue<CollidingQueueKey>(keyed.Core(), CollidingQueueKey{4});
  EXPECT_THAT(dispatched(), ElementsAre("other", "plain", "keyed 1", "keyed 4"));

  // After the dispatch the hinted nodes are reused (latest emptied first) by other records: the
  // same event with a key of the same hash, and another event.
  keyed.Enqueue(CollidingQueueKey{7});
  other.Enqueue();
  keyed.Enqueue(CollidingQueueKey{4});
  keyed.Enqueue(CollidingQueueKey{7});
  plain.Enqueue();
  other.Enqueue();
  EXPECT_THAT(dispatched(), ElementsAre("keyed 4", "keyed 7", "plain", "other"));

  // A clear frees every node.
  plain.Enqueue();
  keyed.Enqueue(CollidingQueueKey{1});
  queue->Uninitialize();
  other.Enqueue();
  keyed.Enqueue(CollidingQueueKey{1});
  plain.Enqueue();
  other.Enqueue();
  EXPECT_THAT(dispatched(), ElementsAre("keyed 1", "plain", "other"));

  // More records than the queue keeps emptied nodes for: some nodes are freed at the dispatch.
  plain.Enqueue();
  for (int key = 0; key < 600; ++key) keyed.Enqueue(CollidingQueueKey{key});
  EXPECT_EQ(dispatched().size(), 601u);
  other.Enqueue();
  plain.Enqueue();
  other.Enqueue();
  keyed.Enqueue(CollidingQueueKey{599});
  plain.Enqueue();
  EXPECT_THAT(dispatched(), ElementsAre("other", "keyed 599", "plain"));
}

TEST_F(EventQueueTest, EqualRaisesFromTwoThreadsAreOneRecordEach) {
  constexpr int kRaises = 2000;
  Event<TestModel> changed("MapWrapper.OnChanged");
  Event<TestModel, int> value("MapWrapper.OnValue");
  Event<TestModel, int> other("MapWrapper.OnOther");
  Note(changed, "changed");
  Note(value, "value");
  Note(other, "other");

  std::latch start(2);
  auto raise = [&](int first) {
    start.arrive_and_wait();
    for (int i = 0; i < kRaises; ++i) {
      changed.Enqueue();
      value.Enqueue((first + i) % 2);
      other.Enqueue(1);
    }
  };
  std::thread one(raise, 0);
  std::thread two(raise, 1);
  one.join();
  two.join();

  EXPECT_TRUE(queue->TryDispatch());
  EXPECT_THAT(journal, ::testing::UnorderedElementsAre("changed", "value 0", "value 1", "other 1"));
  EXPECT_EQ(journal.back(), "other 1");  // both threads raised it last
}

// Raises on an event's hint (and, for the other key, through the index) race the dispatches that
// take and reuse their records: none is lost, so each event is delivered after its last raise.
TEST_F(EventQueueTest, RaisesRacingTheDispatchOfTheirRecordsAreNotLost) {
  constexpr int kRaises = 5000;
  Event<TestModel> plain("Wrapper.OnPlain");
  Event<TestModel, int> keyed("Wrapper.OnKeyed");
  std::atomic<int> plainRaised{0};
  std::atomic<int> keyedRaised{0};
  int plainSeen = 0;  // by the handlers, on this thread
  int keyedSeen = 0;
  plain.Subscribe([&](const GuardRef<TestModel>&) { plainSeen = plainRaised.load(); }, "View");
  keyed.Subscribe([&](const GuardRef<TestModel>&, const int&) { keyedSeen = keyedRaised.load(); },
                  "View");

  std::atomic<bool> raised{false};
  std::thread raiser([&] {
    for (int i = 1; i <= kRaises; ++i) {
      plainRaised.store(i);
      plain.Enqueue();
      keyedRaised.store(i);
      keyed.Enqueue(i % 2);
    }
    raised.store(true);
  });
  while (!raised.load()) queue->TryDispatch();
  raiser.join();
  EXPECT_TRUE(queue->TryDispatch());
  EXPECT_EQ(plainSeen, kRaises);
  EXPECT_EQ(keyedSeen, kRaises);
}

TEST_F(EventQueueTest, EventsRecordedDuringTheDispatchAreDeliveredByIt) {
  Event<TestModel> first("Wrapper.OnFirst");
  Event<TestModel, int> second("Wrapper.OnSecond");
  Note(second, "second");
  first.Subscribe([&](const GuardRef<TestModel>&) { second.Enqueue(1); }, "Chain");
  std::thread([&] { first.Enqueue(); }).join();  // any thread may raise

  EXPECT_TRUE(queue->TryDispatch());
  EXPECT_THAT(journal, ElementsAre("second 1"));
}

TEST_F(EventQueueTest, ThrowingHandlerIsLoggedAndTheOtherEventsStillRun) {
  Event<TestModel> failing("MapWrapper.OnChanged");
  Event<TestModel, int> value("MapWrapper.OnValue");
  failing.Subscribe([](const GuardRef<TestModel>&) { throw std::runtime_error("boom"); },
                    "MapView");
  Note(failing, "after failure");
  Note(value, "value");
  failing.Enqueue();
  value.Enqueue(3);

  EXPECT_TRUE(queue->TryDispatch());
  EXPECT_THAT(journal, ElementsAre("after failure", "value 3"));
  ASSERT_EQ(logs.Count(LoggingLevel::Error), 1u);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error,
                            "MapWrapper.OnChanged: handler MapView thrown exception - boom"));
}

TEST_F(EventQueueTest, ViewsShareTheQueueAndTheirHandlersSeeTheModelThroughTheView) {
  {
    Guard<TestModel> guard = Guards().Edit();
    guard.Model()->SetValue(42);
  }
  Event<ITestModelReadonly> readonlyChanged("AllianceWrapper.OnChanged");
  Event<ITestModel> viewChanged("UserWrapper.OnChanged");
  Event<TestModel> modelChanged("CompositeModel.OnChanged");
  // Handlers written against the read-only view serve events over more specific views too.
  auto note = [this](std::string name) {
    return [this, name = std::move(name)](const GuardRef<ITestModelReadonly>& model) {
      journal.push_back(name + " " + std::to_string(model.Model()->Value()));
    };
  };
  readonlyChanged.Subscribe(note("readonly"), {});
  viewChanged.Subscribe(note("view"), {});
  modelChanged.Subscribe(note("model"), {});
  readonlyChanged.Enqueue();
  modelChanged.Enqueue();
  viewChanged.Enqueue();
  readonlyChanged.Enqueue();

  EXPECT_TRUE(queue->TryDispatch());
  EXPECT_THAT(journal, ElementsAre("model 42", "view 42", "readonly 42"));
}

TEST_F(EventQueueTest, EventDestroyedBeforeTheFrameStillDispatchesItsQueuedRaise) {
  auto value = std::make_unique<Event<TestModel, int>>("MapWrapper.OnValue");
  Note(*value, "value");
  value->Enqueue(5);
  value.reset();  // the model part was replaced by a full refresh

  EXPECT_TRUE(queue->TryDispatch());
  EXPECT_THAT(journal, ElementsAre("value 5"));
}

TEST_F(EventQueueTest, MissingEventIsAnArgumentError) {
  IEventQueue<ITestModelReadonly>& view = *queue;
  auto expectNamesE = [](auto enqueue) {
    try {
      enqueue();
      ADD_FAILURE() << "no exception";
    } catch (const base::ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), "e");
    }
  };
  expectNamesE([&] { view.Enqueue(nullptr); });
  expectNamesE([&] { view.Enqueue<int>(nullptr, 1); });
}

TEST_F(EventQueueTest, AnEventMadeWithoutAQueueFailsAtRaisingAsAnEmptyServiceFieldDoes) {
  std::string expected;
  try {
    Dep<IEventQueue<ITestModel>>()->Enqueue(nullptr);
  } catch (const base::InvalidOperationException& e) {
    expected = e.what();
  }
  ASSERT_FALSE(expected.empty());
  std::optional<Event<ITestModel>> unqueued;
  {
    ScopedService<IEventQueue<ITestModel>> none{nullptr};
    unqueued.emplace("Wrapper.OnUnqueued");
  }
  try {
    unqueued->Enqueue();
    ADD_FAILURE() << "no exception";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(std::string(e.what()), expected);
  }
}

TEST_F(EventQueueTest, UninitializeDropsPendingEvents) {
  Event<TestModel> changed("MapWrapper.OnChanged");
  Note(changed, "changed");
  changed.Enqueue();
  queue->Uninitialize();

  EXPECT_TRUE(queue->TryDispatch());
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(EventQueueTest, RaisesFromEditingThreadsAreAllDeliveredByFrames) {
  constexpr int kThreads = 4;
  constexpr int kRaises = 200;
  Event<TestModel, int> value("MapWrapper.OnValue");
  int delivered = 0;
  value.Subscribe([&](const GuardRef<TestModel>&, const int&) { ++delivered; }, {});

  std::vector<std::thread> editors;
  for (int t = 0; t < kThreads; ++t) {
    editors.emplace_back([&, t] {
      for (int i = 0; i < kRaises; ++i) {
        Guard<TestModel> guard = Guards().Edit();
        guard.Model()->SetValue(i);
        value.Enqueue(t * kRaises + i);  // distinct arguments: nothing merges
      }
    });
  }
  for (int frame = 0; frame < 50; ++frame) queue->TryDispatch();
  for (auto& editor : editors) editor.join();
  EXPECT_TRUE(queue->TryDispatch());
  EXPECT_EQ(delivered, kThreads * kRaises);
}

// A queue over a guard service that has no model (not initialised).
TEST(EventQueueWithoutModelTest, FailureToTakeTheGuardIsLoggedAndEventsStayQueued) {
  auto service = std::make_shared<TestModelService>();
  TestEventQueue queue(service);
  auto changed = std::make_shared<EventCore<GuardRef<TestModel>>>("MapWrapper.OnChanged");
  int calls = 0;
  changed->Subscribe([&](const GuardRef<TestModel>&) { ++calls; }, {});
  static_cast<IEventQueue<TestModel>&>(queue).Enqueue(changed);
  test_support::LogCapture logs;

  EXPECT_TRUE(queue.TryDispatch());
  EXPECT_EQ(calls, 0);
  auto error = logs.Find(LoggingLevel::Error, "Dispatch");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Message, "Dispatch");
  EXPECT_EQ(base::ExceptionMessage(error->Exception), "Model is not initialized");

  service->Initialize();
  EXPECT_TRUE(queue.TryDispatch());
  EXPECT_EQ(calls, 1);
  service->Uninitialize();
}

TEST(EventQueueItemTest, TextNamesTagModelViewAndArgumentType) {
  struct Case {
    std::string tag;
    bool withArgument;
    std::string expected;
  };
  for (const Case& c :
       {Case{"MapWrapper.OnChanged", false, "MapWrapper.OnChanged(ITestModelReadonly)"},
        Case{"", false, "?(ITestModelReadonly)"},
        Case{"ScenesWrapper.OnObjectChanged", true,
             "ScenesWrapper.OnObjectChanged(ITestModelReadonly, int)"}}) {
    std::string text =
        c.withArgument
            ? detail::EventItem<ITestModelReadonly, int>(
                  std::make_shared<EventCore<GuardRef<ITestModelReadonly>, int>>(c.tag), 1)
                  .ToString()
            : detail::EventItem<ITestModelReadonly>(
                  std::make_shared<EventCore<GuardRef<ITestModelReadonly>>>(c.tag))
                  .ToString();
    EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
}  // namespace core::test
