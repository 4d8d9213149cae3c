// The settings form's language road through the assembled client and the local server: the
// locale the player picked is kept by the stand-in, and the next start reads the settings form's
// texts and the dialogs' buttons from the German table, and the news in German.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/exceptions.h"
#include "core/app/app.h"
#include "core/app/localization.h"
#include "game/models/gameplay/modules/game_settings/commands/set_locale_cmd.h"
#include "game/models/gameplay/modules/news/news_data.h"
#include "game/models/gameplay/modules/news/news_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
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

  // The header of the player's first news item; empty without one.
  std::string FirstNewsHeader() {
    std::string header;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const NewsWrapperReadonly* news = user.News();
      if (!news) return;
      const NewsWrapperReadonly::NewsList items = news->GetNews();
      if (items.empty()) return;
      const auto& item = items.front();
      if (item && item->Details && item->Details->Header) {
        header = item->Details->Header->ToString();
      }
    });
    return header;
  }

  SignedInAssembly run;
};

TEST_F(SettingsFormE2eTest, AfterTheLanguageSwitchTheNextStartSpeaksGerman) {
  EXPECT_EQ(Text("l10n:settings-popup/settings/language?id=de-de#label"), "German");
  EXPECT_EQ(Text("l10n:notification/settings-saved#label"), "Settings saved");
  EXPECT_EQ(FirstNewsHeader(), "The kiln is here");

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
  // The dialogs' buttons too, and the news the server sends.
  EXPECT_EQ(Text("l10n:internal/cancel#button"), "Abbrechen");
  EXPECT_EQ(FirstNewsHeader(), "Der Brennofen ist da");
}

}  // namespace
}  // namespace game
