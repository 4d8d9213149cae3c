#include "game/views/common/localization/text_localizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/text.h"
#include "support/engine/engine_fixture.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/view_models/fake_localization.h"

namespace game {
namespace {

class TextLocalizerTest : public platform::engine::test::EngineFixture {
 protected:
  TextLocalizerTest() {
    localization->texts["l10n:menu/title#label"] = "Inventory";
    localization->texts["Shown first"] = "From the key";
  }

  // An inactive object with a text showing `shown` and a localizer, so fields are set before
  // the first activation.
  std::shared_ptr<TextLocalizer> MakeLocalizedText(const std::string& shown, bool withText = true) {
    object = host->CreateObject("Title");
    object->SetActive(false);
    if (withText) {
      text = object->AddComponent<platform::engine::Text>();
      text->SetText(shown);
    }
    return object->AddComponent<TextLocalizer>();
  }

  std::shared_ptr<core::test::FakeLocalization> localization =
      std::make_shared<core::test::FakeLocalization>();
  core::test::ScopedService<core::ILocalization> registered{localization};
  test_support::LogCapture logs;
  std::shared_ptr<platform::engine::GameObject> object;
  std::shared_ptr<platform::engine::Text> text;
};

TEST_F(TextLocalizerTest, EveryEnableShowsTheFormatWithTheKeysText) {
  auto localizer = MakeLocalizedText("placeholder");
  localizer->Key = "l10n:menu/title#label";
  localizer->Format = "<{0}>";
  EXPECT_EQ(text->GetText(), "placeholder");  // nothing before the first activation

  object->SetActive(true);
  EXPECT_EQ(text->GetText(), "<Inventory>");

  localization->texts["l10n:menu/title#label"] = "Bag";
  localizer->SetEnabled(false);
  EXPECT_EQ(text->GetText(), "<Inventory>");
  localizer->SetEnabled(true);
  EXPECT_EQ(text->GetText(), "<Bag>");
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Warn, "Key in Localize is null"));
}

TEST_F(TextLocalizerTest, WithoutAKeyTheShownTextBecomesTheKeyOnce) {
  auto localizer = MakeLocalizedText("Shown first");
  object->SetActive(true);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Key in Localize is null"));
  EXPECT_EQ(localizer->Key, "Shown first");
  EXPECT_EQ(text->GetText(), "From the key");

  // The key stays the first text: a second enable neither warns nor takes the new text.
  logs.Clear();
  localizer->SetEnabled(false);
  localizer->SetEnabled(true);
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Warn, "Key in Localize is null"));
  EXPECT_EQ(localizer->Key, "Shown first");
  EXPECT_EQ(text->GetText(), "From the key");
}

TEST_F(TextLocalizerTest, AnObjectWithoutATextIsLeftAlone) {
  auto localizer = MakeLocalizedText("", false);
  localizer->Key = "l10n:menu/title#label";
  object->SetActive(true);
  EXPECT_EQ(localization->lookups, 0);
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Warn, "Key in Localize is null"));
  EXPECT_TRUE(localizer->IsActiveAndEnabled());
}

TEST_F(TextLocalizerTest, TheLocalizationServiceIsRequired) {
  core::test::ScopedService<core::ILocalization> none{nullptr};
  auto localizer = MakeLocalizedText("placeholder");
  localizer->Key = "l10n:menu/title#label";
  object->SetActive(true);
  EXPECT_EQ(text->GetText(), "placeholder");
  EXPECT_FALSE(ConsoleWith("Couldn't find ILocalization service.").empty());
}

}  // namespace
}  // namespace game
