// The game settings tab over the assembled client and the local server: what Apply sends is kept
// by the stand-in and comes back with the next sign-in, and a locale change is kept only for a
// served language.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/player_state.h"
#include "apps/local_server/settings_rules.h"
#include "base/exceptions.h"
#include "game/models/gameplay/modules/game_settings/commands/set_locale_cmd.h"
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/settings_form/settings_tab_view_model.h"
#include "json/json_main.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

// Each test changes settings through the client, then checks them in two places: the record the
// server keeps and the data the client holds after another sign-in. The two readers below return
// values, so a reading taken before a sign-in can still be compared after it.
class SettingsTabE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The methods of this tab reach the stand-in's handlers.
    for (const char* method : {"Settings.SetSettings", "SetUserLocale"}) run.game.Route(method);
    // A fatal failure here makes GoogleTest skip the test body, so the tests can take a signed-in
    // player for granted.
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
  }

  // Parses the settings text of the server's player afresh at each call. With no player, or text
  // that does not parse, it returns a default-constructed record instead of failing.
  local_server::GameSettingsRecord StandInSettings() {
    const auto kept = run.StandInPlayer();
    if (!kept) return {};
    return json::FromJsonStr<local_server::GameSettingsRecord>(kept->GameSettings.Text)
        .value_or(local_server::GameSettingsRecord{});
  }
  // Copies the client's settings out inside the callback. If the user has no settings data, the
  // result stays default-constructed.
  UserGameSettingsData ClientSettings() {
    UserGameSettingsData held;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      if (user.Settings() && user.Settings()->Data()) held = *user.Settings()->Data();
    });
    return held;
  }

  SignedInAssembly run;
};

TEST_F(SettingsTabE2eTest, AppliedSwitchesAreKeptByTheServerAndComeBackAtTheNextSignIn) {
  const UserGameSettingsData before = ClientSettings();
  {
    auto tab = std::make_shared<SettingsTabViewModel>();
    tab->Enable();
    ASSERT_TRUE(run.RunFramesUntil([&] { return tab->QualityMaxLevel.Value() == 2; }));
    // Nothing may be pending yet, so that the true expected after the two switches can be put down
    // to them.
    EXPECT_FALSE(tab->HasChanging());
    tab->Music->OnSwitch();
    tab->Blood->OnSwitch();
    EXPECT_TRUE(tab->HasChanging());
    tab->OnApply();
    // The server's record is read only after the tab has no pending change left.
    ASSERT_TRUE(run.RunFramesUntil([&] { return !tab->HasChanging(); }));
    tab->Disable();
  }
  const local_server::GameSettingsRecord kept = StandInSettings();
  // Expected values are the opposite of the first reading, so the test does not depend on the
  // defaults: music that began as true must be kept as false.
  EXPECT_EQ(kept.Music, !before.MusicEnabled);
  EXPECT_EQ(kept.Blood, !before.BloodEnabled);

  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  const UserGameSettingsData after = ClientSettings();
  EXPECT_EQ(after.MusicEnabled, !before.MusicEnabled);
  EXPECT_EQ(after.BloodEnabled, !before.BloodEnabled);
  // Sound was not switched, so it must come back as it was.
  EXPECT_EQ(after.SoundEnabled, before.SoundEnabled);
}

TEST_F(SettingsTabE2eTest, OnlyAServedLocaleIsKeptAndSignsInAgainWithIt) {
  const auto taken = run.Run(std::make_shared<SetLocaleCmd>("de-DE"));
  EXPECT_EQ(taken.ok, 1) << taken.code << " " << taken.message;
  EXPECT_EQ(StandInSettings().Locale, "de-DE");
  const auto refused = run.Run(std::make_shared<SetLocaleCmd>("fr-FR"));
  EXPECT_EQ(refused.error, 1);
  // The refused fr-FR must leave the earlier de-DE in place, neither overwritten nor cleared.
  EXPECT_EQ(StandInSettings().Locale, "de-DE");

  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  EXPECT_EQ(ClientSettings().LocaleName, "de-DE");
}

}  // namespace
}  // namespace game
