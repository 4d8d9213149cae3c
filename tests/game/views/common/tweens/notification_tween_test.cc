/*
 * Follows a notification through its cycle: activation grows it, a wait keeps it shown, then it
 * shrinks and reports its end once. The fixture puts the size tween, the swipe controller and the
 * notification on one inactive object and counts the finish events. The tests start the cycle by
 * activating the object and interrupt it at different points with a swipe or by disabling the
 * component.
 */
#include "game/views/common/tweens/notification_tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/views/common/tweens/swipe_controller.h"
#include "game/views/common/tweens/value_tweens.h"
#include "platform/engine/game_object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::PointerEvents;
using platform::engine::RectTransform;
using platform::engine::Vector2;

// A toast that grows from 0 to 100 high in 0.5 s and stays 3 s.
class NotificationTweenTest : public platform::engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    toastObject = host->CreateObject("Toast");
    // The object stays inactive until the tween and the swipe controller are both present, because
    // the notification reports a null reference when its controller is missing.
    toastObject->SetActive(false);
    toastObject->AddComponent<RectTransform>();
    size = toastObject->AddComponent<TweenSizeDelta>();
    size->_from = {300, 0, 0};
    size->_to = {300, 100, 0};
    size->_duration = 0.5f;
    toastObject->AddComponent<SwipeController>();
    toast = toastObject->AddComponent<NotificationTween>();
    toast->OnDisplayFinished.Subscribe([this] { ++finished; });
  }

  float Height() const {
    return dynamic_cast<RectTransform&>(toastObject->GetTransform()).SizeDelta().y;
  }
  // The 200 units along x lie well past the controller's threshold of 100.
  void Swipe() { PointerEvents::DragAlong(*toastObject, Vector2{0, 0}, Vector2{200, 0}); }
  // Frames of 0.1 s.
  void RunSeconds(float seconds) {
    // Rounding keeps a product that falls just below a whole number from losing a frame, so 0.6 s
    // is 6 frames.
    RunFrames(static_cast<int>(std::lround(seconds * 10.0f)), 0.1f);
  }

  std::shared_ptr<GameObject> toastObject;
  std::shared_ptr<TweenSizeDelta> size;
  std::shared_ptr<NotificationTween> toast;
  int finished = 0;
};

TEST_F(NotificationTweenTest, OpensStaysClosesAndFinishesOnce) {
  toastObject->SetActive(true);
  EXPECT_TRUE(toast->IsPlayingForward);
  RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(Height(), 100.0f);  // shown

  // This reaches 3.4 s, just short of the end of the wait at about 3.5 s (0.5 s of growth plus 3
  // s). The next 0.4 s cross that point.
  RunSeconds(2.8f);
  EXPECT_FLOAT_EQ(Height(), 100.0f);
  EXPECT_TRUE(toast->IsPlayingForward);
  RunSeconds(0.4f);
  EXPECT_FALSE(toast->IsPlayingForward);  // closing
  RunSeconds(0.7f);
  EXPECT_FLOAT_EQ(Height(), 0.0f);
  EXPECT_EQ(finished, 1);
  RunSeconds(5.0f);
  EXPECT_EQ(finished, 1);

  // Enabled again, it opens again from the start.
  toastObject->SetActive(false);
  toastObject->SetActive(true);
  RunFrame(0.1f);
  EXPECT_GT(Height(), 0.0f);
  EXPECT_LT(Height(), 100.0f);
  EXPECT_TRUE(toast->IsPlayingForward);
}

TEST_F(NotificationTweenTest, ASwipeWhileGrowingClosesAtOnceWithNoDisplayWait) {
  toastObject->SetActive(true);
  // At 0.2 s the 0.5 s growth is still under way, so the swipe interrupts the opening itself.
  RunSeconds(0.2f);
  const float grown = Height();
  ASSERT_GT(grown, 0.0f);

  Swipe();
  EXPECT_FALSE(toast->IsPlayingForward);
  RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(Height(), 0.0f);
  EXPECT_EQ(finished, 1);
  // Five seconds outlast the 3 s display time, so a wait left behind by the swipe would show up as
  // a second finish.
  RunSeconds(5.0f);
  EXPECT_FLOAT_EQ(Height(), 0.0f);
  EXPECT_EQ(finished, 1);
}

TEST_F(NotificationTweenTest, ASwipeOnAShownToastClosesItAndTheLaterWaitEndIsIgnored) {
  toastObject->SetActive(true);
  RunSeconds(1.0f);
  Swipe();
  // The second swipe arrives while the toast is already closing and must not add another finish.
  Swipe();
  RunSeconds(0.6f);
  EXPECT_EQ(finished, 1);
  RunSeconds(3.0f);
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(Height(), 0.0f);
}

TEST_F(NotificationTweenTest, DisablingStopsTheWaitAndTheSwipeSubscription) {
  toastObject->SetActive(true);
  RunSeconds(1.0f);
  // Only the notification is disabled. The object and its swipe controller stay active, so the
  // swipe below tests the subscription and not the controller.
  toast->SetEnabled(false);
  RunSeconds(4.0f);
  EXPECT_TRUE(toast->IsPlayingForward);
  Swipe();
  EXPECT_TRUE(toast->IsPlayingForward);
  EXPECT_EQ(finished, 0);
}

TEST_F(NotificationTweenTest, AToastWithoutItsSwipeControllerReportsTheMissingReference) {
  auto bare = host->CreateObject("Bare");
  bare->SetActive(false);
  bare->AddComponent<RectTransform>();
  bare->AddComponent<TweenSizeDelta>();
  bare->AddComponent<NotificationTween>();
  bare->SetActive(true);
  EXPECT_FALSE(ConsoleWith("NullReferenceException").empty());
}

}  // namespace
}  // namespace game
