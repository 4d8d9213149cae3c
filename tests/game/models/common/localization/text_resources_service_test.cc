/*
 * Checks name-to-text lookup through a JSON list of items, each pairing a name with an asset path.
 * Tests write the list and its assets into a temporary folder, then call TryLoad, which finds the
 * item and reads the asset it points to. The configuration instance, the resource store and the
 * asset folder are shared by the whole process, so the fixture resets them both before and after
 * each test. The last test points the asset folder at the shipped resources instead.
 */
#include "game/models/common/localization/text_resources_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/models/common/localization/text_resources_config.h"
#include "json/json_main.h"
#include "platform/engine/resources.h"
#include "platform/engine/text_asset.h"
#include "support/shipped_resources.h"
#include "support/temp_folder.h"

namespace game {
namespace {

class TextResourcesServiceTest : public ::testing::Test {
 protected:
  // Starts without the configuration a test run earlier in the process may have read.
  TextResourcesServiceTest() {
    TextResourcesConfig::ResetInstance();
    platform::engine::Resources::Clear();
    platform::engine::TextAsset::SetFolder(folder.Path());
  }
  // The asset folder is unset here because the temporary folder, a member, is destroyed only after
  // this body has run.
  ~TextResourcesServiceTest() override {
    TextResourcesConfig::ResetInstance();
    platform::engine::TextAsset::SetFolder({});
    platform::engine::Resources::Clear();
  }

  // An output stream does not create directories, so the parents are made first. Binary mode keeps
  // the text byte for byte.
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((folder.Path() / name).parent_path());
    std::ofstream(folder.Path() / name, std::ios::binary) << text;
  }

  test_support::TempFolder folder;
  TextResourcesService service;
};

TEST_F(TextResourcesServiceTest, TheFirstItemOfTheNameIgnoringCaseGivesItsAssetsText) {
  Write("Config/TextResourcesConfig.json",
        R"({"Items":[{"Name":"ErrorCodes","Asset":"TextResources/ErrorCodes"},)"
        R"({"Name":"errorCODES","Asset":"TextResources/Other"},)"
        R"({"Name":"Gone","Asset":"TextResources/Gone"},)"
        R"({"Name":"Outside","Asset":"../secret"}]})");
  Write("TextResources/ErrorCodes.json", R"({"5":{"key":"wood"}})");
  Write("TextResources/Other.txt", "other");
  // This file really exists beside the temporary folder, so the empty result for "Outside" shows a
  // refused path, not an absent file.
  std::ofstream(folder.Path().parent_path() / "secret.txt") << "secret";
  EXPECT_EQ(service.TryLoad("errorcodes"), R"({"5":{"key":"wood"}})");
  EXPECT_EQ(service.TryLoad("ERRORCODES"), R"({"5":{"key":"wood"}})");
  EXPECT_EQ(service.TryLoad("Gone"), std::nullopt);     // no asset
  EXPECT_EQ(service.TryLoad("Missing"), std::nullopt);  // no item
  EXPECT_EQ(service.TryLoad("Outside"), std::nullopt);  // a path out of the folder
}

TEST_F(TextResourcesServiceTest, WithoutTheConfigurationNothingLoads) {
  // The asset is present, so only the lack of an item for it can make the load fail.
  Write("TextResources/ErrorCodes.json", "{}");
  EXPECT_EQ(service.TryLoad("ErrorCodes"), std::nullopt);
}

TEST_F(TextResourcesServiceTest, TheShippedResourcesAreListedAndRead) {
  platform::engine::TextAsset::SetFolder(test_support::ShippedResourcesDir());
  for (const char* name : {"ErrorCodes", "PaymentsErrorCodes", "LocalNotification"}) {
    SCOPED_TRACE(name);
    auto text = service.TryLoad(name);
    // An assertion rather than an expectation, since the next line dereferences the optional.
    ASSERT_TRUE(text);
    EXPECT_NO_THROW(json::Parse(*text));
  }
  for (const char* name :
       {"ProfanityWords", "ProfanityWordStarts", "ProfanityWordParts", "ProfanityAbbreviation"}) {
    SCOPED_TRACE(name);
    auto text = service.TryLoad(name);
    ASSERT_TRUE(text);
    EXPECT_NO_THROW(json::FromJsonStr<std::vector<std::string>>(*text));
  }
}

}  // namespace
}  // namespace game
