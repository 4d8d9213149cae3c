// A wrapper's two long-poll handlers: held weakly, subscribed once, gone with the release, and
// no fault for a wrapper that went first or a model without the service.

#include "game/models/gameplay/auto_refresh_hooks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/auto_refresh.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes each call of its two handlers and keeps their ids, as a model wrapper does.
class HookedWrapper final : public std::enable_shared_from_this<HookedWrapper> {
 public:
  void OnAutoRefreshStarting(IGameplayModel& /*model*/, AutoRefreshInput& /*input*/,
                             int32_t segmentId) {
    calls.push_back("Starting " + std::to_string(segmentId));
  }
  void OnAutoRefreshSucceed(IGameplayModel& /*model*/, AutoRefreshInput& /*input*/,
                            AutoRefreshOutput& /*output*/) {
    calls.push_back("Succeed");
  }

  std::vector<std::string> calls;
  base::HandlerId startingHandler = 0;
  base::HandlerId succeedHandler = 0;
};

class AutoRefreshHooksTest : public ::testing::Test {
 protected:
  // One long poll to the segment, built and answered.
  void Poll(int32_t segmentId) {
    AutoRefreshInput input = service->StartLongPoll(segmentId);
    AutoRefreshOutput output;
    service->OnSucceed.Raise(model, input, output);
  }
  bool Listened() const { return !service->OnStarting.IsEmpty() || !service->OnSucceed.IsEmpty(); }
  void Subscribe(HookedWrapper& hooked) {
    SubscribeAutoRefreshHooks(service, hooked, hooked.startingHandler, hooked.succeedHandler);
  }
  void Release(HookedWrapper& hooked) {
    ReleaseAutoRefreshHooks(service, hooked.startingHandler, hooked.succeedHandler);
  }

  test::FakeGameplayModel model;
  std::shared_ptr<test::FakeAutoRefresh> service = std::make_shared<test::FakeAutoRefresh>();
  std::shared_ptr<HookedWrapper> wrapper = std::make_shared<HookedWrapper>();
};

TEST_F(AutoRefreshHooksTest, BothHandlersReachTheWrapperOnceUntilReleasedWithoutKeepingItAlive) {
  Subscribe(*wrapper);
  Subscribe(*wrapper);  // subscribed already: nothing more
  EXPECT_EQ(wrapper.use_count(), 1) << "the handlers hold the wrapper weakly";
  Poll(3);
  EXPECT_THAT(wrapper->calls, ElementsAre("Starting 3", "Succeed"));

  Release(*wrapper);
  EXPECT_EQ(wrapper->startingHandler, 0u);
  EXPECT_EQ(wrapper->succeedHandler, 0u);
  EXPECT_FALSE(Listened());
  Poll(3);
  EXPECT_THAT(wrapper->calls, ElementsAre("Starting 3", "Succeed"));

  Subscribe(*wrapper);  // a released wrapper subscribes anew
  Poll(4);
  EXPECT_THAT(wrapper->calls, ElementsAre("Starting 3", "Succeed", "Starting 4", "Succeed"));
  Release(*wrapper);
}

TEST_F(AutoRefreshHooksTest, AWrapperGoneFirstOrAModelWithoutTheServiceIsNoFault) {
  auto gone = std::make_shared<HookedWrapper>();
  Subscribe(*gone);
  base::HandlerId starting = gone->startingHandler;
  base::HandlerId succeed = gone->succeedHandler;
  gone.reset();
  Poll(3);  // the handlers find no wrapper and do nothing
  EXPECT_TRUE(Listened()) << "until released";
  ReleaseAutoRefreshHooks(service, starting, succeed);
  EXPECT_FALSE(Listened());

  // Without the service nothing is subscribed, so a wrapper no shared_ptr owns is no fault.
  HookedWrapper unowned;
  SubscribeAutoRefreshHooks(nullptr, unowned, unowned.startingHandler, unowned.succeedHandler);
  EXPECT_EQ(unowned.startingHandler, 0u);
  ReleaseAutoRefreshHooks(nullptr, unowned.startingHandler, unowned.succeedHandler);
  EXPECT_THAT(unowned.calls, IsEmpty());
}

}  // namespace
}  // namespace game
