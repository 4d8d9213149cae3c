// The help desk's built-in settings: the set the switch picks, one load per process, and the
// runtime instance made without the asset.

#include "plugins/helpdesk/zendesk_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/resources.h"
#include "platform/engine/text_asset.h"
#include "support/temp_folder.h"

namespace plugins {
namespace {

class ZendeskConfigTest : public ::testing::Test {
 protected:
  ZendeskConfigTest() { platform::engine::TextAsset::SetFolder(folder.Path()); }
  ~ZendeskConfigTest() override {
    ZendeskConfig::ResetInstance();
    platform::engine::TextAsset::SetFolder({});
    platform::engine::Resources::Clear();
  }

  // The asset with the switch at `environment` and a set per environment.
  void WriteAsset(int environment) {
    std::filesystem::create_directories(folder.Path() / "Config");
    std::ofstream(folder.Path() / "Config/ZendeskConfig.json", std::ios::binary)
        << R"({"_zendeskEnvironment":)" << environment
        << R"(,"_productionConfigData":{"_zendeskSupportUrl":"https://help.example.org",)"
        << R"("_zendeskSupportAppId":"prod-app","_formIds":"1"},)"
        << R"("_testConfigData":{"_zendeskSupportUrl":"","_zendeskSupportAppId":"sandbox-app",)"
        << R"("_zendeskSupportClientId":"client","_categoryId":"9","_formIds":" 12, 34"}})";
  }

  test_support::TempFolder folder;
};

TEST_F(ZendeskConfigTest, TheSwitchPicksTheProductionSetAndAnyOtherValueTheSandbox) {
  struct Case {
    int environment;
    const char* appId;
  };
  for (const Case c : {Case{1, "prod-app"}, Case{0, "sandbox-app"}, Case{7, "sandbox-app"}}) {
    WriteAsset(c.environment);
    ZendeskConfig::ResetInstance();
    const auto config = ZendeskConfig::Instance();
    ASSERT_TRUE(config) << c.environment;
    EXPECT_EQ(config->Configuration().ZendeskSupportAppId(), c.appId) << c.environment;
  }
  const ZendeskConfigData& sandbox = ZendeskConfig::Instance()->Configuration();
  EXPECT_EQ(sandbox.ZendeskSupportClientId(), "client");
  EXPECT_EQ(sandbox.CategoryId(), "9");
  EXPECT_EQ(sandbox.FormIds(), " 12, 34");
  EXPECT_EQ(sandbox.ZendeskSupportUrl(), "");
}

TEST_F(ZendeskConfigTest, ASecondInstanceIsTheSameObjectWithoutLoadingAgain) {
  WriteAsset(1);
  const auto first = ZendeskConfig::Instance();
  WriteAsset(0);
  EXPECT_EQ(ZendeskConfig::Instance(), first);
  EXPECT_EQ(ZendeskConfig::Instance()->Configuration().ZendeskSupportAppId(), "prod-app");
}

TEST_F(ZendeskConfigTest, WithoutTheAssetARuntimeInstanceHasTheSandboxAndNoSettings) {
  const auto config = ZendeskConfig::Instance();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->_zendeskEnvironment, BuildEnvironment::Sandbox);
  EXPECT_EQ(config->Configuration().FormIds(), "");
  EXPECT_EQ(config->Configuration().ZendeskSupportUrl(), "");
  EXPECT_EQ(ZendeskConfig::AssetName(), "ZendeskConfig");
}

}  // namespace
}  // namespace plugins
