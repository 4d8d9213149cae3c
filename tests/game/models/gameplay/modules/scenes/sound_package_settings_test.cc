// The server's sound package switches as the game settings deliver them.
#include "game/models/gameplay/modules/scenes/sound_package_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/models/gameplay/settings/game_settings.h"
#include "json/json_main.h"

namespace game {
namespace {

TEST(SoundPackageSettingsTest, ThePackagesAndTheirVersionsReadUnderTheirKeysInTheSettings) {
  const std::string kSounds =
      R"({"u":"https://cdn.test/sounds/","p":[{"n":"music","v":["1.10","1.12","1.20"]},)"
      R"({"n":"voice","v":[]}]})";
  const auto settings = json::FromJsonStr<GameSettings>(R"({"s":)" + kSounds + "}");
  ASSERT_TRUE(settings && settings->SoundPackages);
  const SoundPackageSettings& sounds = *settings->SoundPackages;
  EXPECT_EQ(sounds.SoundPackageDownloadUrl, "https://cdn.test/sounds/");
  ASSERT_TRUE(sounds.SoundPackages);
  ASSERT_EQ(sounds.SoundPackages->size(), 2u);
  EXPECT_EQ((*sounds.SoundPackages)[0].Name, "music");
  EXPECT_EQ((*sounds.SoundPackages)[0].Versions,
            (std::vector<std::string>{"1.10", "1.12", "1.20"}));
  EXPECT_EQ(json::ToJsonStr(sounds), kSounds);

  // A record without a package list gives the sound service nothing to load.
  const auto bare = json::FromJsonStr<SoundPackageSettings>(R"({"u":"https://cdn.test/"})");
  EXPECT_FALSE(bare->SoundPackages);
}

}  // namespace
}  // namespace game
