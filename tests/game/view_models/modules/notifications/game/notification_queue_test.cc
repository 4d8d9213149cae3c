/*
 * Checks the queue that feeds a display one notification at a time, and the value equality on
 * which its handling of duplicates rests. The display gets the data together with a finish
 * callback, and the next item follows when that callback is called. A recording display stores the
 * callbacks instead of calling them, so each test sets the pace itself. The later tests compare
 * the notification data directly, by class, members and hash.
 */
#include "game/view_models/modules/notifications/game/notification_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "game/view_models/modules/notifications/game/notification_data.h"

namespace game {
namespace {

// A display that notes each text it is given and keeps the finish callbacks.
class RecordingNotificationDisplay final : public INotificationInfo {
 public:
  // Nothing is finished here: the item stays on display until the test calls the stored callback.
  // Used callbacks are kept too, so a test can call one a second time.
  void SetData(std::shared_ptr<const NotificationData> data, Action onFinishCallback) override {
    shown.push_back(data->Messege);
    finishes.push_back(std::move(onFinishCallback));
  }
  // Needs at least one item shown before, as back() on an empty vector is undefined behaviour.
  void FinishLast() { finishes.back()(); }

  std::vector<std::string> shown;
  std::vector<Action> finishes;
};

// A data kind of its own: equal members, another class.
class OtherNotificationData final : public NotificationData {};

// Each call makes new data and a new item, so two equal texts are duplicates by value and not by
// pointer.
std::shared_ptr<const INotificationQueueItem> QueueText(std::string text, int32_t target = 0) {
  auto data = NotificationData::FromMessage(std::move(text));
  data->Target = target;
  return std::make_shared<NotificationQueueItem>(std::move(data));
}

class NotificationQueueTest : public ::testing::Test {
 protected:
  // The display is set before any item is queued, so the first item of a test is shown at once.
  void SetUp() override { queue->Set(display); }

  std::shared_ptr<NotificationQueue> queue = std::make_shared<NotificationQueue>();
  std::shared_ptr<RecordingNotificationDisplay> display =
      std::make_shared<RecordingNotificationDisplay>();
};

TEST_F(NotificationQueueTest, ItemsAreShownOneAtATimePacedByTheFinishCallback) {
  for (const char* text : {"a", "b", "c"}) queue->Enqueue(QueueText(text));
  EXPECT_EQ(display->shown, std::vector<std::string>{"a"});
  display->FinishLast();
  EXPECT_EQ(display->shown, (std::vector<std::string>{"a", "b"}));
  display->FinishLast();
  // This finish ends "c" with nothing waiting, which leaves the queue idle. The next item, "d",
  // therefore goes straight to the display.
  display->FinishLast();
  EXPECT_EQ(display->shown, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(queue->IsShowing());
  queue->Enqueue(QueueText("d"));
  EXPECT_EQ(display->shown.back(), "d");
}

TEST_F(NotificationQueueTest, DuplicatesOfTheShownItemAreDroppedAndWaitingOnesMoveToTheBack) {
  queue->Enqueue(QueueText("a"));
  queue->Enqueue(QueueText("a"));  // equal to the one on display
  queue->Enqueue(QueueText("b"));
  queue->Enqueue(QueueText("c"));
  queue->Enqueue(QueueText("b"));     // waiting: moves behind c
  queue->Enqueue(QueueText("a", 7));  // another target: not a duplicate
  // Waiting are c, b and the "a" with target 7. The second plain "a" was dropped, and the second
  // "b" took the place of the first one at the back.
  EXPECT_EQ(queue->WaitingCount(), 3);
  for (int i = 0; i < 3; ++i) display->FinishLast();
  EXPECT_EQ(display->shown, (std::vector<std::string>{"a", "c", "b", "a"}));
}

TEST_F(NotificationQueueTest, AFinishCallbackFinishesOnlyItsOwnItemOnce) {
  queue->Enqueue(QueueText("a"));
  queue->Enqueue(QueueText("b"));
  queue->Enqueue(QueueText("c"));
  // The callback of "a" is held on its own, because after its first call the last stored callback
  // belongs to "b".
  auto first = display->finishes[0];
  first();
  first();  // a second finish of a would otherwise finish b unseen
  EXPECT_EQ(display->shown, (std::vector<std::string>{"a", "b"}));
  // With "b" still on display, the repeated finish of "a" has neither ended it nor brought up "c".
  EXPECT_TRUE(queue->IsShowing());
}

TEST_F(NotificationQueueTest, ItemsWaitUntilTheDisplayIsSet) {
  auto unset = std::make_shared<NotificationQueue>();
  // Without a display the item is kept and does not count as showing; setting the display later
  // starts it without another Enqueue.
  unset->Enqueue(QueueText("a"));
  EXPECT_FALSE(unset->IsShowing());
  unset->Set(display);
  EXPECT_EQ(display->shown, std::vector<std::string>{"a"});
}

TEST(NotificationDataTest, EqualityNeedsTheSameClassAndMembers) {
  auto base = NotificationData::FromMessage("hit");
  base->Target = 4;
  base->Type = MessegeType::Damage;
  struct Case {
    const char* name;
    std::shared_ptr<NotificationData> other;
    bool equal;
  };
  // Each variant differs from the base in one respect, so a failing row names the comparison that
  // broke. "Hit" against "hit" shows that case matters.
  auto same = NotificationData::FromMessage("hit");
  same->Target = 4;
  same->Type = MessegeType::Damage;
  auto otherText = NotificationData::FromMessage("Hit");
  otherText->Target = 4;
  otherText->Type = MessegeType::Damage;
  auto otherTarget = NotificationData::FromMessage("hit");
  otherTarget->Type = MessegeType::Damage;
  auto otherType = NotificationData::FromMessage("hit");
  otherType->Target = 4;
  auto otherClass = std::make_shared<OtherNotificationData>();
  otherClass->Messege = "hit";
  otherClass->Target = 4;
  otherClass->Type = MessegeType::Damage;
  for (const Case& c : {Case{"same", same, true}, Case{"text, ordinal", otherText, false},
                        Case{"target", otherTarget, false}, Case{"type", otherType, false},
                        Case{"class", otherClass, false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(base->Equals(*c.other), c.equal);
    // Equality is checked from both sides, which matters most for the other class: the base must
    // not accept it, nor it the base.
    EXPECT_EQ(c.other->Equals(*base), c.equal);
    // Hashes are compared for the equal pair alone, since unequal data may share a hash.
    if (c.equal) {
      EXPECT_EQ(base->Hash(), c.other->Hash());
    }
  }
}

TEST(NotificationDataTest, TheHashMixesTargetAndTypeBy397In32Bits) {
  NotificationData empty;
  empty.Target = 5;
  empty.Type = MessegeType::Damage;
  // A missing text counts as 0, so the steps are 0 * 397 ^ 5 = 5, then 5 * 397 = 1985, then 1985 ^
  // 1 = 1984, where 1 is the value of Damage.
  EXPECT_EQ(empty.Hash(), ((0u * 397u) ^ 5u) * 397u ^ 1u);
  NotificationData negative;
  negative.Target = -1;
  // A target of -1 enters as the unsigned 0xFFFFFFFF, and the product wraps modulo 2^32 to
  // 4294966899. The untouched type adds 0 to the mix.
  EXPECT_EQ(negative.Hash(), 0xFFFFFFFFu * 397u);
}

TEST(NotificationQueueItemTest, AnItemNeedsItsData) {
  try {
    // The empty pointer is refused when the item is made, so a queue never has to deal with an
    // item without data.
    NotificationQueueItem item{std::shared_ptr<const NotificationData>()};
    ADD_FAILURE() << "made without data";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "data");
  }
}

}  // namespace
}  // namespace game
