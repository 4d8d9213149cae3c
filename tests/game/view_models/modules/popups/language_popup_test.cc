/*
 * Checks the language popup: the rows it lists for the supported codes, the row it selects at
 * first, and the language it hands to the apply handler. Tests that show the popup store the codes
 * with Supported first and then call Show with the locale in use. Show registers a handler that
 * collects each applied language in picks, which is compared after OnApply.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/common/language.h"
#include "game/models/common/localization_settings.h"
#include "game/view_models/modules/popups/language_popup_view_model.h"
#include "game/view_models/modules/popups/navigation/language_popup_navigation.h"
#include "support/view_models/popup_cmd_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LanguagePopupTest : public test::PopupCmdFixture {
 protected:
  void Supported(std::vector<std::string> codes) {
    auto record = std::make_shared<LocalizationSettings>();
    record->SupportedLanguages = std::move(codes);
    settings->Put(record);
  }

  // The popup for `locale`, whose picks are recorded, opened and enabled.
  void Show(const std::string& locale) {
    navigation = std::make_shared<LanguagePopupNavigation>(locale);
    // A navigation accepts one apply handler and throws at the second, so each Show makes a new
    // navigation before registering.
    navigation->IfApply([this](LanguagePopupNavigation&, int32_t language) {
      picks.push_back(static_cast<Language>(language));
    });
    navigation->Open();
    Drain();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
  }

  // The rows as their Language values, the selected one marked with '*'.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < viewModel->Languages.Count(); ++i) {
      const auto& row = viewModel->Languages.At(i);
      rows.push_back(std::string(row->Selected() ? "*" : "") + std::to_string(row->Id()));
    }
    return rows;
  }

  std::vector<Language> picks;
  std::shared_ptr<LanguagePopupNavigation> navigation;
  std::shared_ptr<LanguagePopupViewModel> viewModel = std::make_shared<LanguagePopupViewModel>();
};

TEST_F(LanguagePopupTest, TheLanguageInUseIsPreselectedAndApplyingAtOnceHandsItBack) {
  Supported({"en-US", "ru-RU", "de-DE"});
  // The key holds the code in lower case although the supported code is "ru-RU". German gets no
  // text here, so its row shows the bracketed key.
  localization->texts["l10n:settings-popup/settings/language?id=ru-ru#label"] = "Russian";
  Show("ru-RU");
  EXPECT_EQ(TopPopup(), "LanguagePopup");
  // Rows follow the order of the codes: en-US is 1, ru-RU is 2 and de-DE is 5.
  EXPECT_THAT(Rows(), ElementsAre("1", "*2", "5"));
  EXPECT_EQ(viewModel->Languages.At(1)->LanguageName.Value(), "Russian");
  EXPECT_EQ(viewModel->Languages.At(2)->LanguageName.Value(),
            "[l10n:settings-popup/settings/language?id=de-de#label]");

  viewModel->OnApply();
  Drain();
  EXPECT_THAT(picks, ElementsAre(Language::Russian));
  EXPECT_TRUE(navigation->IsClosed());
}

TEST_F(LanguagePopupTest, OnlyTheLastPickedRowIsSelected) {
  Supported({"en-US", "ru-RU", "de-DE"});
  Show("en-US");
  // Two picks in a row: the first must take the mark from the preselected English row, the second
  // from the Russian one.
  viewModel->Languages.At(1)->Select();
  viewModel->Languages.At(2)->Select();
  EXPECT_THAT(Rows(), ElementsAre("1", "2", "*5"));
  viewModel->OnApply();
  // Read without a Drain, since the handler runs inside OnApply itself.
  EXPECT_THAT(picks, ElementsAre(Language::German));
}

TEST_F(LanguagePopupTest, AnotherOpeningSelectsOnlyItsOwnLanguage) {
  Supported({"en-US", "ru-RU", "de-DE"});
  Show("en-US");
  viewModel->Languages.At(2)->Select();
  // German was picked but not applied. The view model is reused for the next opening, which must
  // start from its own locale instead of this leftover pick.
  viewModel->Disable();
  Show("ru-RU");
  EXPECT_THAT(Rows(), ElementsAre("1", "*2", "5"));
  viewModel->OnApply();
  EXPECT_THAT(picks, ElementsAre(Language::Russian));
}

TEST_F(LanguagePopupTest, AnUnknownCodeGivesANoneRowAndApplyWithoutASelectionOnlyCloses) {
  Supported({"en-US", "xx-XX"});
  Show("fr-FR");
  // The unknown code still takes a row, with the value 0. The locale fr-FR is not among the
  // supported codes, so no row carries the mark, not even the 0 row.
  EXPECT_THAT(Rows(), ElementsAre("1", "0"));
  viewModel->OnApply();
  Drain();
  EXPECT_THAT(picks, IsEmpty());
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "No language selected"));
}

TEST_F(LanguagePopupTest, ASecondApplyHandlerIsRefusedAndTheFirstKept) {
  // Used without being opened: the handler rules hold for the navigation alone, with no window or
  // view model.
  LanguagePopupNavigation popup("en-US");
  std::vector<int32_t> first;
  popup.IfApply([&](LanguagePopupNavigation&, int32_t language) { first.push_back(language); });
  try {
    popup.IfApply([](LanguagePopupNavigation&, int32_t) {});
    ADD_FAILURE() << "a second handler was taken";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Click handler already set");
  }
  // Run after the refused registration, to prove that the exception left the first handler in
  // place.
  popup.Apply(5);
  EXPECT_THAT(first, ElementsAre(5));
  LanguagePopupNavigation("en-US").Apply(5);  // without a handler: nothing
}

}  // namespace
}  // namespace game
