/*
 * Checks how the service finds a policy text: a JSON configuration maps a language name to an
 * asset path, and the text asset at that path supplies the words. The tests write both kinds of
 * file into a temporary folder that serves as the text asset folder, or switch to the shipped
 * resources.
 */
#include "game/views/common/privacy_police_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/views/common/privacy_police_config.h"
#include "platform/engine/resources.h"
#include "platform/engine/text_asset.h"
#include "support/shipped_resources.h"
#include "support/temp_folder.h"

namespace game {
namespace {

class PrivacyPoliceServiceTest : public ::testing::Test {
 protected:
  PrivacyPoliceServiceTest() { platform::engine::TextAsset::SetFolder(folder.Path()); }
  // The configuration instance, the asset folder and the loaded resources outlive a test, so they
  // are reset here to keep one test's files out of the next.
  ~PrivacyPoliceServiceTest() override {
    PrivacyPoliceConfig::ResetInstance();
    platform::engine::TextAsset::SetFolder({});
    platform::engine::Resources::Clear();
  }

  void WritePolicyFile(const std::string& name, const std::string& text) {
    // An output stream does not create directories, so the parent has to exist first.
    std::filesystem::create_directories((folder.Path() / name).parent_path());
    std::ofstream(folder.Path() / name, std::ios::binary) << text;
  }

  test_support::TempFolder folder;
  PrivacyPoliceService service;
};

TEST_F(PrivacyPoliceServiceTest, TheFirstEntryOfTheLanguageIgnoringCaseGivesItsText) {
  WritePolicyFile("Config/PrivacyPoliceConfig.json",
                  R"({"Items":[{"Name":"de","Asset":"PrivacyPolicy/de"},)"
                  R"({"Name":"DE","Asset":"PrivacyPolicy/other"},)"
                  R"({"Name":"fr","Asset":"PrivacyPolicy/fr"}]})");
  WritePolicyFile("PrivacyPolicy/de.txt", "Datenschutz");
  WritePolicyFile("PrivacyPolicy/other.txt", "other");
  // The second entry matches this spelling exactly, yet the first one wins because case is
  // ignored.
  EXPECT_EQ(service.TryLoad("DE"), "Datenschutz");
  EXPECT_EQ(service.TryLoad("de"), "Datenschutz");
  EXPECT_EQ(service.TryLoad("fr"), std::nullopt);  // no asset
  EXPECT_EQ(service.TryLoad("en"), std::nullopt);  // no entry
}

TEST_F(PrivacyPoliceServiceTest, WithoutTheConfigurationThereIsNoText) {
  WritePolicyFile("PrivacyPolicy/en.txt", "policy");
  EXPECT_EQ(service.TryLoad("en"), std::nullopt);
}

TEST_F(PrivacyPoliceServiceTest, TheShippedEnglishPolicyIsListed) {
  platform::engine::TextAsset::SetFolder(test_support::ShippedResourcesDir());
  const auto text = service.TryLoad("EN");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("Privacy policy"), std::string::npos);
}

}  // namespace
}  // namespace game
