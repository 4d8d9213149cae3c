/*
 * Drives a service that covers the UI with a blocker object built from a template under the
 * block-UI layer's root. Block and unblock calls take effect when a frame runs, so the tests call
 * RunFrame before they look at the result. An error raised while such a step runs reaches the log,
 * not the caller.
 */
#include "core/views/services/block_ui_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "core/view_models/navigation/layer_id.h"
#include "platform/engine/game_object.h"
#include "support/views/window_services_fixture.h"

namespace core {
namespace {

class BlockUiServiceTest : public test::WindowServicesFixture {
 protected:
  void SetUp() override {
    WindowServicesFixture::SetUp();
    RegisterWindowTemplate("Prefabs/BlockUI/BlockUIWindow", {.window = false});
    service = std::make_shared<BlockUiService>("Prefabs/BlockUI/BlockUIWindow");
    service->Initialize();
  }
  // The blocker on the block-UI layer's root, or none.
  std::shared_ptr<platform::engine::GameObject> Blocker() {
    const auto& root = testLayers.roots.at(LayerId::BlockUI);
    // Destroyed children are passed over, so null means no live blocker, while a hidden one is
    // still returned.
    for (const auto& child : root->Children()) {
      if (!child->IsDestroyed()) return child;
    }
    return nullptr;
  }

  std::shared_ptr<BlockUiService> service;
};

TEST_F(BlockUiServiceTest, OneUnblockHidesTheBlockerHoweverManyBlocksCameBefore) {
  service->BlockUi();
  EXPECT_EQ(Blocker(), nullptr);
  RunFrame();
  ASSERT_TRUE(Blocker());
  EXPECT_TRUE(Blocker()->ActiveSelf());
  EXPECT_EQ(Blocker()->Name(), "BlockUIWindow");
  // Blocks are not counted: two blocks followed by one unblock leave the blocker hidden.
  service->BlockUi();
  service->UnblockUi();
  RunFrame();
  EXPECT_FALSE(Blocker()->ActiveSelf());
  // Unblocking while the blocker exists but is hidden logs no error, unlike an unblock that comes
  // before any block.
  service->UnblockUi();
  RunFrame();
  EXPECT_FALSE(Blocker()->ActiveSelf());
  EXPECT_FALSE(Logged(logging::LoggingLevel::Error, "UI is not blocked"));
  EXPECT_EQ(testLayers.roots.at(LayerId::BlockUI)->ChildCount(), 1u);
}

TEST_F(BlockUiServiceTest, AFirstUnblockIsLoggedUnderItsTag) {
  service->UnblockUi();
  RunFrame();
  EXPECT_TRUE(Logged(logging::LoggingLevel::Error,
                     "UnblockUI: action thrown exception - UI is not blocked"));
  EXPECT_EQ(Blocker(), nullptr);
}

TEST_F(BlockUiServiceTest, ABlockFromAWorkerThreadShowsAtTheNextFrame) {
  // Joining first makes sure the call has been made before the frame runs.
  std::thread([&] { service->BlockUi(); }).join();
  RunFrame();
  ASSERT_TRUE(Blocker());
  EXPECT_TRUE(Blocker()->ActiveInHierarchy());
}

TEST_F(BlockUiServiceTest, AMissingTemplateLeavesTheUiUnblocked) {
  auto missing = std::make_shared<BlockUiService>("Prefabs/BlockUI/Missing");
  missing->Initialize();
  missing->BlockUi();
  RunFrame();
  EXPECT_TRUE(
      Logged(logging::LoggingLevel::Error,
             "BlockUI: action thrown exception - Cannot load prefab: Prefabs/BlockUI/Missing"));
  EXPECT_EQ(Blocker(), nullptr);
}

TEST_F(BlockUiServiceTest, UninitializingDestroysTheBlockerAndLaterStepsDoNothing) {
  service->BlockUi();
  RunFrame();
  // Blocker() skips destroyed objects, so the pointer is held here to query the object after
  // shutdown.
  auto blocker = Blocker();
  // This block is still pending when the service shuts down, and the next frame must not build a
  // new blocker from it.
  service->BlockUi();
  EXPECT_TRUE(service->Uninitialize().IsCompleted());
  RunFrame();
  EXPECT_TRUE(blocker->IsDestroyed());
  EXPECT_EQ(Blocker(), nullptr);
  service->UnblockUi();
  RunFrame();
  EXPECT_FALSE(Logged(logging::LoggingLevel::Error, "UI is not blocked"));
}

}  // namespace
}  // namespace core
