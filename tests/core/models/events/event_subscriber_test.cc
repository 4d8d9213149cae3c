/*
 * Checks that handlers added through one subscriber are dropped together, once, and without
 * touching handlers put on the events directly. Handlers write their names to a journal, which the
 * tests compare with the expected calls in order. The count event reaches its handlers straight
 * from Dispatch, while the two model events are queued first and delivered by TryDispatch.
 */
#include "core/models/events/event_subscriber.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/models/events/event.h"
#include "core/models/events/event_no_except.h"
#include "core/models/events/event_queue.h"
#include "support/app_fixture.h"
#include "support/test_model.h"

namespace core::test {
namespace {

using TestEventQueue = EventQueue<TestModel, ITestModel, ITestModelReadonly>;

using ::testing::ElementsAre;

class EventSubscriberTest : public AppFixture {
 protected:
  // Returns a value only so that it can initialise a member, which places the app's start between
  // the making of the queue and that of the model events.
  bool Start() {
    Add<TestModelService>(service);
    Add<TestEventQueue, IEventQueue<TestModel>, IEventQueue<ITestModel>,
        IEventQueue<ITestModelReadonly>>(queue);
    app.Initialize();
    return true;
  }

  // Raises every event once and delivers it; returns who was called.
  std::vector<std::string> RaiseAll() {
    journal.clear();
    count.Dispatch(1);
    // Enqueue alone calls no handler. TryDispatch delivers both entries in the order they were
    // enqueued, after count's handlers have already run.
    changed.Enqueue();
    value.Enqueue(2);
    EXPECT_TRUE(queue->TryDispatch());
    return journal;
  }

  void Note(const std::string& name) { journal.push_back(name); }

  std::shared_ptr<TestModelService> service = std::make_shared<TestModelService>();
  // Takes the service, so it must stay declared after it: members are initialised in order of
  // declaration.
  std::shared_ptr<TestEventQueue> queue = std::make_shared<TestEventQueue>(service);
  std::vector<std::string> journal;
  bool started = Start();  // before the model events, which pull the queue when they are made
  EventNoExcept<int> count{"Inventory.OnCount"};
  Event<TestModel> changed{"CompositeModel.OnChanged"};
  Event<ITestModelReadonly, int> value{"MapWrapper.OnValue"};
};

TEST_F(EventSubscriberTest, DisposeTwiceUnsubscribesEachHandlerOnce) {
  // Subscriptions of someone else, with the same callback, must survive.
  auto noteOther = [this](auto&&...) { Note("other"); };
  count.Subscribe(noteOther);
  changed.Subscribe(noteOther, {});
  value.Subscribe(noteOther, {});

  EventSubscriber<ITestModelReadonly> subscriber;
  subscriber.Subscribe(count, [this](const int&) { Note("count"); });
  // An event over the model itself serves a subscriber of the view.
  subscriber.Subscribe(changed, [this](const GuardRef<ITestModelReadonly>& m) {
    Note("changed " + std::to_string(m.Model()->Value()));
  });
  subscriber.Subscribe(value, [this](const GuardRef<ITestModelReadonly>&, const int& v) {
    Note("value " + std::to_string(v));
  });
  // Within an event, handlers run in order of subscription, so "other" comes first each time.
  // Nothing sets the model's value, hence 0, while 2 is the enqueued argument.
  EXPECT_THAT(RaiseAll(), ElementsAre("other", "count", "other", "changed 0", "other", "value 2"));

  subscriber.Dispose();
  subscriber.Dispose();
  EXPECT_THAT(RaiseAll(), ElementsAre("other", "other", "other"));

  // Emptied, the subscriber records anew.
  subscriber.Subscribe(count, [this](const int&) { Note("count again"); });
  EXPECT_THAT(RaiseAll(), ElementsAre("other", "count again", "other", "other"));
  subscriber.Unsubscribe();
  EXPECT_THAT(RaiseAll(), ElementsAre("other", "other", "other"));
}

TEST_F(EventSubscriberTest, DestructionUnsubscribesAndSkipsEventsAlreadyGone) {
  auto gone = std::make_unique<EventNoExcept<>>("Wrapper.OnGone");
  {
    EventSubscriber<ITestModelReadonly> subscriber;
    subscriber.Subscribe(*gone, [] {});
    subscriber.Subscribe(count, [this](const int&) { Note("count"); });
    // The event dies while the subscriber still has a record of it. The subscriber's destructor,
    // run at the closing brace, must pass over that record and still reach count's.
    gone.reset();
  }
  EXPECT_TRUE(count.Core()->IsEmpty());
}

TEST_F(EventSubscriberTest, ConcurrentUnsubscribesDropEverySubscriptionOnce) {
  EventSubscriber<ITestModelReadonly> subscriber;
  for (int i = 0; i < 50; ++i) subscriber.Subscribe(count, [this](const int&) { Note("dropped"); });
  // Subscribed on the event itself, so the subscriber has no record of it and the four racing
  // threads must leave it in place.
  base::HandlerId kept = count.Subscribe([this](const int&) { Note("kept"); });

  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back([&] { subscriber.Unsubscribe(); });
  for (auto& thread : threads) thread.join();

  count.Dispatch(1);
  EXPECT_THAT(journal, ElementsAre("kept"));
  EXPECT_TRUE(count.Unsubscribe(kept));
  EXPECT_TRUE(count.Core()->IsEmpty());
}

}  // namespace
}  // namespace core::test
