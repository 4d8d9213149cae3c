/*
 * Runs a table of addresses through UrlService and checks that IsAllowed and the engine's list of
 * opened addresses both agree with it.
 */
#include "game/views/common/url_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/application.h"

namespace game {
namespace {

TEST(UrlServiceTest, OnlyWebAddressesAndKnownStoreLinksReachTheEngine) {
  struct Case {
    std::string url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.com/help?x=1", true},
      {"HTTP://example.com", true},
      {std::string(UrlService::kPlayGamesStoreLink), true},
      {"https://", false},
      {"https:///path", false},
      {"https://:443/", false},
      {"https://example.com/a b", false},
      {"https://example.com/\r\nX: y", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=other.app", false},
      {"", false},
  };
  // The list of opened addresses belongs to the process, so it is emptied before the test and
  // again after it.
  platform::engine::Application::ResetForTesting();
  UrlService service;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    service.OpenUrl(c.url);
    if (c.opened) expected.push_back(c.url);
    EXPECT_EQ(UrlService::IsAllowed(c.url), c.opened) << c.url;
  }
  // Compared once after the loop, which also checks the order and that nothing was opened twice.
  EXPECT_EQ(platform::engine::Application::OpenedUrls(), expected);
  platform::engine::Application::ResetForTesting();
}

}  // namespace
}  // namespace game
