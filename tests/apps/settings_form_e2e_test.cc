// The settings form's language road through the assembled client and the local server: the
// locale the player picked is kept by the stand-in, and the next start reads the settings form's
// texts and the dialogs' buttons from the German table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/exceptions.h"
#include "core/app/app.h"
#include "core/app/localization.h"
#include "game/models/gameplay/modules/game_settings/commands/set_locale_cmd.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

class SettingsFormE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.game.Route("SetUserLocale");
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
  }
  static std::string Text(std::string_view key) {
    auto localization = core::App::Get<core::ILocalization>();
    return localization ? localization->Localize(key) : "";
  }

  SignedInAssembly run;
};

TEST_F(SettingsFormE2eTest, AfterTheLanguageSwitchTheNextStartSpeaksGerman) {
  EXPECT_EQ(Text("l10n:settings-popup/settings/language?id=de-de#label"), "German");
  EXPECT_EQ(Text("l10n:notification/settings-saved#label"), "Settings saved");

  const auto switched = run.Run(std::make_shared<SetLocaleCmd>("de-DE"));
  ASSERT_EQ(switched.ok, 1) << switched.code << " " << switched.message;
  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());

  auto localization = core::App::Get<core::ILocalization>();
  ASSERT_TRUE(localization);
  EXPECT_EQ(localization->Locale().substr(0, 2), "de");
  EXPECT_EQ(Text("l10n:settings-popup/settings/language?id=de-de#label"), "Deutsch");
  EXPECT_EQ(Text("l10n:notification/settings-saved#label"), "Einstellungen gespeichert");
  EXPECT_EQ(Text("l10n:local-group/desctiption/craft#label"), "Herstellung");
  EXPECT_EQ(localization->LocalizeFormat("l10n:settings-form/effects/hero-level#label", 7),
            "Stufe 7");
  // The dialogs' buttons too.
  EXPECT_EQ(Text("l10n:internal/cancel#button"), "Abbrechen");
}

}  // namespace
}  // namespace game
