/*
 * Checks the avatar and language cells of the settings lists: how Set fills the shown values and
 * the id, and how selection reaches the owner through a callback. The cells do not mark
 * themselves; SelectionLog plays the owner, noting each call and then setting the mark. The two
 * cell types differ on reuse: an avatar cell keeps an old mark, while a language row drops it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/localization.h"
#include "core/view_models/view_model.h"
#include "game/models/common/language.h"
#include "game/view_models/modules/settings/avatar_item_view_model.h"
#include "game/view_models/modules/settings/language_item_view_model.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// Records every selection callback as the selected cell's id and what it showed as selected.
struct SelectionLog {
  // The callback keeps a pointer to this log, so the log must be alive whenever a cell runs it.
  std::function<void(const std::shared_ptr<core::ISelectable>&)> Callback() {
    return [this](const std::shared_ptr<core::ISelectable>& cell) {
      // The mark is read before it is set below, so "1005*" means the cell was already marked when
      // it called back, and "1003" that it was not.
      calls.push_back(std::to_string(cell->Id()) + (cell->Selected() ? "*" : ""));
      cell->SetSelected(true);
    };
  }
  std::vector<std::string> calls;
};

class AvatarItemViewModelTest : public test::GameplayViewModelTestApp {};

TEST_F(AvatarItemViewModelTest, ASelectedCellCallsItsCallbackWithItselfAndSetNeverClearsTheMark) {
  auto cell = std::make_shared<AvatarItemViewModel>();
  SelectionLog log;
  // Set with the selected flag runs the callback at once, without a call to Select.
  cell->Set({1003, true, log.Callback()});
  EXPECT_EQ(cell->AvatarIconIndex.Value(), 1003);
  EXPECT_EQ(cell->Id(), 1003);
  EXPECT_THAT(log.calls, ElementsAre("1003"));  // the id is set before the callback
  EXPECT_TRUE(cell->Selected());

  // Reused for another avatar without a selection: the owner clears the mark, not the cell.
  cell->Set({1005, false, log.Callback()});
  EXPECT_EQ(cell->Id(), 1005);
  EXPECT_TRUE(cell->IsSelected.Value());
  EXPECT_THAT(log.calls, ElementsAre("1003"));

  cell->Select();
  EXPECT_THAT(log.calls, ElementsAre("1003", "1005*"));
}

TEST_F(AvatarItemViewModelTest, ACellWithoutACallbackSelectsNothing) {
  auto cell = std::make_shared<AvatarItemViewModel>();
  cell->Set({1001, true, nullptr});
  // Neither Set with the selected flag nor Select leaves a mark here, because marking is the
  // callback's work and there is none.
  cell->Select();
  EXPECT_FALSE(cell->Selected());
  EXPECT_EQ(cell->AvatarIconIndex.Value(), 1001);
}

class LanguageItemViewModelTest : public test::GameplayViewModelTestApp {};

TEST_F(LanguageItemViewModelTest, TheNameComesFromTheLowerCaseCodeAndIsEmptyWithoutACode) {
  // Only German gets a text; the English case shows that a key without one comes back in brackets
  // from the test localization.
  localization->texts["l10n:settings-popup/settings/language?id=de-de#label"] = "Deutsch";
  struct Case {
    Language language;
    std::string name;
  };
  const std::vector<Case> cases = {
      {Language::German, "Deutsch"},
      {Language::English, "[l10n:settings-popup/settings/language?id=en-us#label]"},
      {Language::None, ""},
  };
  for (const Case& c : cases) {
    auto row = std::make_shared<LanguageItemViewModel>();
    row->Set({c.language, false, nullptr});
    EXPECT_EQ(row->LanguageName.Value(), c.name) << static_cast<int>(c.language);
    EXPECT_EQ(row->LanguageIndex.Value(), static_cast<int32_t>(c.language));
    EXPECT_EQ(row->Id(), static_cast<int32_t>(c.language));
  }
}

TEST_F(LanguageItemViewModelTest, WithoutALocalizationServiceTheNameIsThePattern) {
  // The slot is emptied for this test's scope, so the row has nobody to ask and shows the key
  // itself, without the brackets.
  core::test::ScopedService<core::ILocalization> none{nullptr};
  auto row = std::make_shared<LanguageItemViewModel>();
  row->Set({Language::Russian, false, nullptr});
  EXPECT_EQ(row->LanguageName.Value(), "l10n:settings-popup/settings/language?id=ru-ru#label");
}

TEST_F(LanguageItemViewModelTest, ASelectedRowCallsBackWithItsIdAndAReusedRowForgetsTheMark) {
  auto row = std::make_shared<LanguageItemViewModel>();
  SelectionLog log;
  row->Set({Language::German, true, log.Callback()});
  EXPECT_THAT(log.calls, ElementsAre(std::to_string(static_cast<int32_t>(Language::German))));
  EXPECT_TRUE(row->Selected());

  // The unselected Set clears the old mark without calling back, so the log still holds the one
  // call.
  row->Set({Language::English, false, log.Callback()});
  EXPECT_FALSE(row->Selected());
  EXPECT_EQ(log.calls.size(), 1u);

  auto silent = std::make_shared<LanguageItemViewModel>();
  silent->Set({Language::English, true, nullptr});
  silent->Select();
  EXPECT_FALSE(silent->Selected());
}

}  // namespace
}  // namespace game
