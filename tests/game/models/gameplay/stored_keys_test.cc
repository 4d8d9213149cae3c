// Every settings record of the client has a key of its own: two records under one key would
// read each other's text from the stores.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "core/models/settings/setting_type.h"
#include "game/models/gameplay/settings_adapter.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/local_game_settings.h"
#include "support/shipped_resources.h"

namespace game {
namespace {

TEST(StoredKeysTest, NoTwoSettingsRecordsShareAKey) {
  // The source root lies three levels above the shipped resources, so moving either directory
  // changes what is scanned.
  const auto src = test_support::ShippedResourcesDir().parent_path().parent_path().parent_path();
  // With multiline, ^ matches at each line's start, which skips commented-out declarations. The
  // \s* after the equals sign also accepts a key wrapped onto the next line.
  const std::regex declaration(
      R"re(^\s*static constexpr std::string_view kSettingName =\s*"([^"]+)")re",
      std::regex::multiline);
  std::map<std::string, std::string> owners;
  size_t found = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it) {
      ++found;
      const std::string key = (*it)[1];
      const std::string where = std::filesystem::relative(entry.path(), src).string();
      // emplace keeps the first entry on a duplicate, so `owner` then points at the earlier file
      // and the message can name both.
      auto [owner, inserted] = owners.emplace(key, where);
      EXPECT_TRUE(inserted) << key << " in " << where << " and " << owner->second;
    }
  }
  // A wrong root or a changed way of declaring keys would find nothing and pass without
  // duplicates; the lower bound prevents that.
  EXPECT_GT(found, 20u);
  // The stored ones the stores' format names.
  EXPECT_TRUE(owners.count(std::string(DeviceAuthState::kSettingName)));
  EXPECT_TRUE(owners.count(std::string(ClientData::kSettingName)));
  EXPECT_TRUE(owners.count(std::string(LocalGameSettings::kSettingName)));
  // This key is spelled out, so renaming it in the header fails here.
  EXPECT_TRUE(owners.count("Game.Models.Common.Settings.SettingsAdapter+SettingsAdapterData"));
}

}  // namespace
}  // namespace game
