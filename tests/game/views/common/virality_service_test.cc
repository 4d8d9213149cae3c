/*
 * Checks that a rating request opens exactly one address, the store page built from the
 * application's identifier. The application's state is static, so it is reset before and after the
 * test.
 */
#include "game/views/common/virality_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/application.h"

namespace game {
namespace {

TEST(ViralityServiceTest, RateUsOpensTheStorePageOfTheApplication) {
  platform::engine::Application::ResetForTesting();
  platform::engine::Application::SetIdentifier("com.velmora.game");
  auto service = std::make_shared<ViralityService>();
  service->RateUs();
  EXPECT_EQ(platform::engine::Application::OpenedUrls(),
            std::vector<std::string>{"market://details?id=com.velmora.game"});
  platform::engine::Application::ResetForTesting();
}

}  // namespace
}  // namespace game
