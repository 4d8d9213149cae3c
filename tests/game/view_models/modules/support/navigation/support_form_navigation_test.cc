/*
 * Checks the two ways of opening the support form: at once, or only after the support service has
 * finished its preparation. A prepared open runs from OpenWithSupportAuthorization to
 * PrepareSupportAndThen on the recording service, where it waits until a test calls
 * FinishPreparation; success leads to the window service, failure to the cannot-open handler.
 * Results are read after PumpMainThread. Weak references show whether anything still holds the
 * navigation at a given stage.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/support/support_service.h"
#include "game/view_models/modules/support/navigation/support_form_navigation.h"
#include "support/recording_support_service.h"
#include "support/scoped_service.h"
#include "support/view_models/navigation_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Record = core::test::RecordingWindowService::Record;
using Records = std::vector<Record>;

constexpr int32_t kSupportFormLayer = 11;

class SupportFormNavigationTest : public core::test::NavigationFixture {
 protected:
  // A navigation that records its cannot-open calls, opened with the preparation and then
  // dropped by its caller: the preparation holds it.
  std::weak_ptr<SupportFormNavigation> OpenPrepared() {
    auto navigation = std::make_shared<SupportFormNavigation>();
    // The handler goes in before the opening because, without a support service, the failure is
    // already reported by the time the pump below ends. It notes the navigation's address, so a
    // test can tell which one failed.
    navigation->IfCannotOpen(
        [this](SupportFormNavigation& failed) { cannotOpen.push_back(&failed); });
    navigation->OpenWithSupportAuthorization();
    PumpMainThread();
    return navigation;
  }

  std::shared_ptr<test::RecordingSupportService> support =
      std::make_shared<test::RecordingSupportService>();
  // Optional so that a test can empty the slot early with reset.
  std::optional<core::test::ScopedService<ISupportService>> supportSlot{std::in_place, support};
  std::vector<SupportFormNavigation*> cannotOpen;
};

TEST_F(SupportFormNavigationTest, APlainOpenShowsTheFormOnItsLayerWithoutPreparing) {
  auto navigation = std::make_shared<SupportFormNavigation>();
  EXPECT_FALSE(navigation->NeedRestart);
  // The setter returns the navigation itself, so calls can be chained.
  EXPECT_EQ(&navigation->RestartRequired(true), navigation.get());
  EXPECT_TRUE(navigation->NeedRestart);
  navigation->Open();
  PumpMainThread();
  EXPECT_TRUE(navigation->IsOpened());
  EXPECT_EQ(forms->Records(), (Records{{"Open", "SupportForm", kSupportFormLayer},
                                       {"Show", "SupportForm", kSupportFormLayer}}));
  EXPECT_THAT(support->Calls(), IsEmpty());
}

TEST_F(SupportFormNavigationTest, TheFormOpensOnlyOnceThePreparationSucceeded) {
  const auto navigation = OpenPrepared();
  EXPECT_THAT(support->Calls(), ElementsAre("PrepareSupportAndThen"));
  ASSERT_FALSE(navigation.expired());
  EXPECT_THAT(forms->Records(), IsEmpty());

  ASSERT_TRUE(support->FinishPreparation(true));
  PumpMainThread();
  ASSERT_FALSE(navigation.expired());  // the window service holds it now
  EXPECT_TRUE(navigation.lock()->IsOpened());
  EXPECT_EQ(forms->Current()->Name(), "SupportForm");
  EXPECT_THAT(cannotOpen, IsEmpty());
}

TEST_F(SupportFormNavigationTest, AFailedPreparationCallsTheCannotOpenHandlerAndOpensNothing) {
  const auto navigation = OpenPrepared();
  // Taken while the navigation is still alive. After the failure the object is gone, so this
  // address is only compared and never followed.
  auto* const held = navigation.lock().get();
  ASSERT_TRUE(support->FinishPreparation(false));
  PumpMainThread();
  EXPECT_THAT(cannotOpen, ElementsAre(held));
  EXPECT_THAT(forms->Records(), IsEmpty());
  EXPECT_TRUE(navigation.expired());  // nothing holds it after the preparation ended
}

TEST_F(SupportFormNavigationTest, WithoutASupportServiceTheFormCannotOpen) {
  // Resetting the slot takes the service away; the opening then ends as a failed preparation does,
  // with one handler call and no window.
  supportSlot.reset();
  const auto navigation = OpenPrepared();
  EXPECT_EQ(cannotOpen.size(), 1u);
  EXPECT_THAT(forms->Records(), IsEmpty());
  EXPECT_TRUE(navigation.expired());

  // Without a handler a failed preparation shows nothing.
  std::make_shared<SupportFormNavigation>()->OpenWithSupportAuthorization();
  PumpMainThread();
  EXPECT_THAT(forms->Records(), IsEmpty());
}

TEST_F(SupportFormNavigationTest, TheCannotOpenHandlerIsSetOnceAndNeverEmpty) {
  SupportFormNavigation navigation;
  try {
    navigation.IfCannotOpen(nullptr);
    ADD_FAILURE() << "an empty handler was taken";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "handler");
  }
  // Accepted, because the refused empty handler did not take the place; the next one finds it
  // occupied.
  navigation.IfCannotOpen([](SupportFormNavigation&) {});
  try {
    navigation.IfCannotOpen([](SupportFormNavigation&) {});
    ADD_FAILURE() << "a second handler was taken";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "handler already set");
  }
}

}  // namespace
}  // namespace game
