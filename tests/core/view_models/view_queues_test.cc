/*
 * Checks the two queues that connect view models and views: one calls Pull() on queued twins, the
 * other carries values pushed by a view back into properties. Both collect entries first and hand
 * them on in Dispatch(), which Frame() reaches for the fixture's queues, so results are asserted
 * after a frame. Twins append their names to the fixture's journal, which makes the delivery order
 * visible.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/property.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "core/view_models/typed_properties.h"
#include "support/view_models/view_model_test_app.h"

namespace core {
namespace {

using Strings = std::vector<std::string>;
using logging::LoggingLevel;

// A twin that notes its deliveries; `onPull` runs inside the delivery.
class NotingTwin final : public IFromViewModel {
 public:
  // Keeps a reference to the journal, which must therefore outlive the twin.
  NotingTwin(std::string name, Strings& journal) : _name(std::move(name)), _journal(journal) {}
  // The name is noted before `onPull` runs, so a twin whose callback throws still shows up in the
  // journal; its change event is then not raised.
  void Pull() override {
    _journal.push_back(_name);
    if (onPull) onPull();
    _onChange.Raise();
  }
  base::MulticastEvent<>& OnChange() override { return _onChange; }
  std::function<void()> onPull;

 private:
  std::string _name;
  Strings& _journal;
  base::MulticastEvent<> _onChange;
};

// The queues' uninitialisation, as the application runs it at a stop or restart.
class StoppableToViewQueue : public ToViewQueue {
 public:
  using ToViewQueue::OnUninitialize;
};
// Opens up OnInitialize as well, because this queue takes no entries after it is uninitialised
// until it is initialised again.
class StoppableToViewModelQueue : public ToViewModelQueue {
 public:
  using ToViewModelQueue::OnInitialize;
  using ToViewModelQueue::OnUninitialize;
};

class ViewQueuesTest : public test::ViewModelTestApp {
 protected:
  std::shared_ptr<NotingTwin> Twin(const std::string& name) {
    return std::make_shared<NotingTwin>(name, journal);
  }
  Strings journal;
};

TEST_F(ViewQueuesTest, ATwinQueuedAgainMovesToTheBackAndIsDeliveredOnce) {
  auto a = Twin("A");
  auto b = Twin("B");
  toViewQueue->Enqueue(a);
  toViewQueue->Enqueue(b);
  // Moves A behind B: the order A, B becomes B, A, with no second entry for A.
  toViewQueue->Enqueue(a);
  Frame();
  EXPECT_EQ(journal, (Strings{"B", "A"}));
  // Another frame shows that delivered entries have left the queue.
  Frame();
  EXPECT_EQ(journal.size(), 2U);
}

TEST_F(ViewQueuesTest, AFailingTwinIsLoggedAndTheOthersAreDelivered) {
  auto a = Twin("A");
  auto b = Twin("B");
  a->onPull = [] { throw std::runtime_error("binding failed"); };
  toViewQueue->Enqueue(a);
  toViewQueue->Enqueue(b);
  Frame();
  EXPECT_EQ(journal, (Strings{"A", "B"}));
  // The exception is caught around the single twin, which is why B still follows, and it travels
  // with the log entry.
  auto logged = logs.Find(LoggingLevel::Error, "Error in properties queue");
  ASSERT_TRUE(logged);
  EXPECT_EQ(base::ExceptionMessage(logged->Exception), "binding failed");
}

TEST_F(ViewQueuesTest, ATwinQueuedDuringThePassIsDeliveredInThatPass) {
  auto a = Twin("A");
  auto b = Twin("B");
  a->onPull = [&] { toViewQueue->Enqueue(b); };
  toViewQueue->Enqueue(a);
  // Dispatches directly, so exactly one pass runs and B cannot have waited for a later one.
  toViewQueue->Dispatch();
  EXPECT_EQ(journal, (Strings{"A", "B"}));
}

TEST_F(ViewQueuesTest, MissingTwinsAreRefusedByName) {
  try {
    toViewQueue->Enqueue(nullptr);
    FAIL() << "no exception";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "fromVm");
  }
  try {
    toViewModelQueue->Enqueue<int32_t>(nullptr, 1);
    FAIL() << "no exception";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "fromV");
  }
  // The null check comes before anything is stored, so a refused call leaves both queues empty.
  EXPECT_EQ(toViewQueue->Count(), 0);
  EXPECT_EQ(toViewModelQueue->Count(), 0);
}

TEST_F(ViewQueuesTest, InputsCollapseByTargetAndValue) {
  std::vector<std::pair<int32_t, int32_t>> changes;
  IntProperty s{[&](const int32_t& o, const int32_t& n) { changes.emplace_back(o, n); }};
  IntProperty t;
  s.GetViewProperty()->Push(1);
  s.GetViewProperty()->Push(2);
  s.GetViewProperty()->Push(1);
  t.GetViewProperty()->Push(1);  // an equal value to another target is its own input
  // For `s` the third push equals the first in target and value, so it replaces that entry at the
  // back: 1, 2, 1 becomes 2, 1. Together with the 1 for `t` that makes three.
  EXPECT_EQ(toViewModelQueue->Count(), 3);
  Frame();
  EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {2, 1}}));
  EXPECT_EQ(s.Value(), 1);
  EXPECT_EQ(t.Value(), 1);
}

TEST_F(ViewQueuesTest, ReferenceInputsCollapseWhenTheirObjectsAreEqual) {
  using Ref = std::shared_ptr<const std::string>;
  std::vector<std::string> delivered;
  Property<Ref> target{[&](const Ref&, const Ref& value) { delivered.push_back(*value); }};
  target.GetViewProperty()->Push(std::make_shared<const std::string>("a"));
  target.GetViewProperty()->Push(std::make_shared<const std::string>("b"));
  // A different object from the first "a" but with equal content. The comparison looks at the
  // strings, not the pointers, so "a" is delivered once, after "b".
  target.GetViewProperty()->Push(std::make_shared<const std::string>("a"));
  Frame();
  EXPECT_EQ(delivered, (std::vector<std::string>{"b", "a"}));
}

TEST_F(ViewQueuesTest, UninitialisingDropsWhatIsPending) {
  // Local queues, so that stopping them leaves the fixture's own queues running.
  StoppableToViewQueue toView;
  StoppableToViewModelQueue toViewModel;
  toView.Enqueue(Twin("A"));
  IntProperty p;
  toViewModel.Enqueue<int32_t>(p.GetViewProperty(), 5);
  EXPECT_TRUE(toView.OnUninitialize().IsCompleted());
  EXPECT_TRUE(toViewModel.OnUninitialize().IsCompleted());
  toView.Dispatch();
  toViewModel.Dispatch();
  EXPECT_TRUE(journal.empty());
  // The property still has its initial 0, so the pending 5 was dropped and not applied late.
  EXPECT_EQ(p.Value(), 0);

  // A view disabled after the end (the quit's destruction) pushes into a queue nobody drains.
  toViewModel.Enqueue<int32_t>(p.GetViewProperty(), 6);
  // While uninitialised the queue ignores the 6 without throwing; after OnInitialize the 7 below
  // is accepted and delivered.
  EXPECT_EQ(toViewModel.Count(), 0);
  EXPECT_TRUE(toViewModel.OnInitialize().IsCompleted());
  toViewModel.Enqueue<int32_t>(p.GetViewProperty(), 7);
  toViewModel.Dispatch();
  EXPECT_EQ(p.Value(), 7);
}

TEST_F(ViewQueuesTest, AMemberDestroyedWithEntriesQueuedIsNotReached) {
  auto property = std::make_unique<IntProperty>();
  auto watch = Watch(*property);
  property->Set(3);
  // The property now has an entry waiting in each direction, so its destruction below concerns
  // both queues.
  property->GetViewProperty()->Push(4);
  IntProperty other;
  other.Set(1);
  property.reset();
  Frame();
  EXPECT_TRUE(watch->seen.empty());
  EXPECT_EQ(other.Value(), 1);
  // Entries of a destroyed member are skipped quietly and are not treated as failed deliveries.
  EXPECT_EQ(logs.Count(LoggingLevel::Error), 0U);
}

}  // namespace
}  // namespace core
