// The help desk's built-in settings: the set the switch picks, one load per process, and the
// runtime instance made without the asset.

#include "plugins/helpdesk/zendesk_config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"

#include "platform/engine/resources.h"
#include "platform/engine/text_asset.h"
#include "plugins/helpdesk/zendesk_state.h"
#include "support/shipped_resources.h"
#include "support/temp_folder.h"

namespace plugins {
namespace {

// Checks how the built-in help-desk settings are chosen, loaded and cached, how form ids are
// parsed, and how the stored ticket state is written and read. The fixture points the text assets
// at a temporary folder, a test writes the settings there, and ZendeskConfig::Instance() loads
// them on first use and then keeps the object for the process. A test that changes the asset must
// call ResetInstance before it can see the change. The form-id and state tests work on plain text
// and need no fixture.
class ZendeskConfigTest : public ::testing::Test {
 protected:
  ZendeskConfigTest() { platform::engine::TextAsset::SetFolder(folder.Path()); }
  // The instance, the asset folder and the resources outlive a single test, so all three are put
  // back here. Otherwise the next test would get this one's settings or look in a folder of the
  // past.
  ~ZendeskConfigTest() override {
    ZendeskConfig::ResetInstance();
    platform::engine::TextAsset::SetFolder({});
    platform::engine::Resources::Clear();
  }

  // The asset with the switch at `environment` and a set per environment.
  void WriteAsset(int environment) {
    std::filesystem::create_directories(folder.Path() / "Config");
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded right after.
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
    // Without this, the second and third cases would still get the production settings loaded by
    // the first.
    ZendeskConfig::ResetInstance();
    const auto config = ZendeskConfig::Instance();
    ASSERT_TRUE(config) << c.environment;
    EXPECT_EQ(config->Configuration().ZendeskSupportAppId(), c.appId) << c.environment;
  }
  // The loop ended with environment 7, so this is the sandbox set. The reference stays valid
  // because the process-wide instance keeps the object.
  const ZendeskConfigData& sandbox = ZendeskConfig::Instance()->Configuration();
  EXPECT_EQ(sandbox.ZendeskSupportClientId(), "client");
  EXPECT_EQ(sandbox.CategoryId(), "9");
  // The text is kept as written, with its spaces; splitting and trimming are left to ParseFormIds.
  EXPECT_EQ(sandbox.FormIds(), " 12, 34");
  EXPECT_EQ(sandbox.ZendeskSupportUrl(), "");
}

TEST_F(ZendeskConfigTest, ASecondInstanceIsTheSameObjectWithoutLoadingAgain) {
  WriteAsset(1);
  const auto first = ZendeskConfig::Instance();
  // The file now says sandbox, but the instance keeps "prod-app", which shows that it was not read
  // again.
  WriteAsset(0);
  EXPECT_EQ(ZendeskConfig::Instance(), first);
  EXPECT_EQ(ZendeskConfig::Instance()->Configuration().ZendeskSupportAppId(), "prod-app");
}

TEST_F(ZendeskConfigTest, WithoutTheAssetARuntimeInstanceHasTheSandboxAndNoSettings) {
  // No asset was written, so the folder is empty and the instance comes from defaults instead of
  // being null.
  const auto config = ZendeskConfig::Instance();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->_zendeskEnvironment, BuildEnvironment::Sandbox);
  EXPECT_EQ(config->Configuration().FormIds(), "");
  EXPECT_EQ(config->Configuration().ZendeskSupportUrl(), "");
  EXPECT_EQ(ZendeskConfig::AssetName(), "ZendeskConfig");
}

TEST_F(ZendeskConfigTest, TheShippedAssetIsTheSandboxWithUsableIdsAndNoAddress) {
  platform::engine::TextAsset::SetFolder(test_support::ShippedResourcesDir());
  const auto config = ZendeskConfig::Instance();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->_zendeskEnvironment, BuildEnvironment::Sandbox);
  for (const ZendeskConfigData* set : {&config->_productionConfigData, &config->_testConfigData}) {
    EXPECT_EQ(set->ZendeskSupportUrl(), "");  // no host that nobody named
    EXPECT_FALSE(set->ZendeskSupportAppId().empty());
    EXPECT_FALSE(ParseFormIds(set->FormIds()).empty());
  }
}

TEST(ZendeskFormIdsTest, IdsAreTrimmedDecimalsBetweenCommasAndAnythingElseFails) {
  EXPECT_EQ(ParseFormIds(" 12, 34"), (std::vector<int64_t>{12, 34}));
  EXPECT_EQ(ParseFormIds("360001\t"), std::vector<int64_t>{360001});
  // The largest 64-bit value is accepted; the list below has the same number plus one, which must
  // fail and not wrap around.
  EXPECT_EQ(ParseFormIds("-1,9223372036854775807"),
            (std::vector<int64_t>{-1, 9223372036854775807}));
  // Blanks are trimmed at the ends of a piece, not inside it, so "12 34" fails. An empty piece
  // fails too, as in "12," or "12,,34".
  for (const char* bad : {"", " ", "12,", ",12", "12,,34", "12;34", "1.5", "0x10", "twelve",
                          "9223372036854775808", "12 34"}) {
    try {
      ParseFormIds(bad);
      ADD_FAILURE() << "parsed: \"" << bad << '"';
    } catch (const base::FormatException& e) {
      // Position 0 means that the message begins with the asset's path, which tells a maintainer
      // where the bad ids are.
      EXPECT_EQ(std::string(e.what()).find("Config/ZendeskConfig"), 0u) << bad;
    }
  }
}

TEST(ZendeskStateTest, TheStateIsWrittenByKeysInTheOrderUTRAndReadBack) {
  ZendeskState state;
  state.TicketsCreatedByUser.Add("Anonymous", {"42"});
  state.TicketsReadInformation.Add("42", 1);
  const std::string text = state.ToStoredText();
  // The member left empty is still written, as "u":{}, so the text has all three keys whatever the
  // state holds.
  EXPECT_EQ(text, R"({"u":{},"t":{"Anonymous":["42"]},"r":{"42":1}})");
  const ZendeskState back = ZendeskState::FromStoredText(text);
  EXPECT_EQ(back.TicketsCreatedByUser["Anonymous"], std::vector<std::string>{"42"});
  EXPECT_EQ(back.TicketsReadInformation["42"], 1);

  // No text, empty text and the JSON null each give a fresh state. Text cut off in the middle
  // throws instead, so damaged data is not taken for a first start.
  for (const std::optional<std::string>& fresh :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("null")}) {
    const ZendeskState empty = ZendeskState::FromStoredText(fresh);
    EXPECT_TRUE(empty.CreatedTicketsType.empty());
    EXPECT_TRUE(empty.TicketsCreatedByUser.empty());
    EXPECT_TRUE(empty.TicketsReadInformation.empty());
  }
  EXPECT_ANY_THROW(ZendeskState::FromStoredText(std::string("{\"r\":")));
}

}  // namespace
}  // namespace plugins
