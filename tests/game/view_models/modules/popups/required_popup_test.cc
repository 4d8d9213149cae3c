/*
 * Opens a popup listing required items and checks its texts, its rows and what a click on a row
 * does. Show puts a navigation with the item ids on the popup chain, then enables the view model
 * over it, which fills the texts and rows. A row click opens the main activity form at that item
 * and closes the popup. The last test uses a row by itself, with no popup around it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/modules/popups/navigation/required_popup_navigation.h"
#include "game/view_models/modules/popups/required_popup_view_model.h"
#include "game/view_models/modules/popups/requirement_view_model.h"
#include "json/json_main.h"
#include "support/served_static_data.h"
#include "support/view_models/popup_statics_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Holds one view model for the whole test, so rows built by one Show are still there at the next.
// Static data and texts are set in the constructor, before the first row looks a name up.
class RequiredPopupTest : public test::PopupStaticsFixture {
 protected:
  RequiredPopupTest() {
    statics->Set(
        test::ReadStaticData(R"({"i":{"i":[{"i":200029,"n":{"c":"l10n:items/signal-fire#name"}},)"
                             R"({"i":200030,"n":{"c":"l10n:items/house-colors#name"}}],"s":[]}})"));
    // A key without a text here comes out in brackets, such as
    // "[l10n:required-popup/message-chat#message]". That is how the tests see which key was asked
    // for.
    localization->texts["l10n:items/signal-fire#name"] = "Signal fire";
    localization->texts["l10n:items/house-colors#name"] = "House colours";
    localization->texts["l10n:required-popup/header-chat#title"] = "Chat";
  }

  // A navigation of the chat's requirement over `ids`, opened, and the popup enabled over it.
  std::shared_ptr<RequiredPopupNavigation> Show(std::vector<InventoryItemTypeId> ids) {
    auto navigation = std::make_shared<RequiredPopupNavigation>(std::move(ids));
    navigation->Title = "l10n:required-popup/header-chat#title";
    navigation->Description = "l10n:required-popup/message-chat#message";
    navigation->Icon = 2;
    navigation->Open();
    Drain();
    if (viewModel->Enabled()) viewModel->Disable();
    // The navigation must be set while the view model is disabled, since enabling is what reads
    // it. Enabling again without the Disable above would not be a fresh opening.
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
    return navigation;
  }

  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < viewModel->Requirements.Count(); ++i) {
      const auto& row = viewModel->Requirements.At(i);
      // Gives the name and the id in one text, such as "Signal fire 200029". A row whose name is
      // nullopt reads "(none)", so a missing name can't pass for an empty one.
      names.push_back(row->ItemName.Value().value_or("(none)") + " " +
                      std::to_string(row->ItemTypeId->Value()));
    }
    return names;
  }

  // The main activity form on top of the form chain; null when none.
  std::shared_ptr<MainActivityFormNavigation> MainActivity() const {
    auto top = forms->Current();
    // A form of another kind on top also gives null, because the cast fails.
    return top ? std::dynamic_pointer_cast<MainActivityFormNavigation>(top->Navigation()) : nullptr;
  }

  std::shared_ptr<RequiredPopupViewModel> viewModel = std::make_shared<RequiredPopupViewModel>();
};

TEST_F(RequiredPopupTest, ShowsTheTextsThePictureAndOneRowPerItem) {
  Show({InventoryItemTypeId{200029}, InventoryItemTypeId{200030}});
  EXPECT_EQ(TopPopup(), "RequiredPopup");
  EXPECT_EQ(viewModel->Title.Value(), "Chat");
  EXPECT_EQ(viewModel->Description.Value(), "[l10n:required-popup/message-chat#message]");
  EXPECT_EQ(viewModel->Icon.Value(), 2);
  EXPECT_THAT(RowNames(), ElementsAre("Signal fire 200029", "House colours 200030"));

  // An empty list is valid: the popup keeps its texts and the two earlier rows are removed.
  Show({});
  EXPECT_EQ(viewModel->Title.Value(), "Chat");
  EXPECT_EQ(viewModel->Requirements.Count(), 0);
}

TEST_F(RequiredPopupTest, ARowOpensTheCraftTabAtItsItemAndClosesThePopup) {
  auto navigation = Show({InventoryItemTypeId{200030}});
  viewModel->Requirements.At(0)->OnButtonClick();
  Drain();
  const auto form = MainActivity();
  ASSERT_NE(form, nullptr);
  // One click opens one form; a second opening would add more records here.
  EXPECT_THAT(forms->Records(), ElementsAre(WindowRecord{"Open", "MainActivityForm", 2},
                                            WindowRecord{"Show", "MainActivityForm", 2}));
  EXPECT_EQ(form->TabToOpen, MainActivityFormTabs::CraftTab);
  // The index handed to the craft tab is the item's type id, not its position in the popup's list.
  EXPECT_EQ(form->IndexToOpen, 200030);
  EXPECT_TRUE(navigation->IsClosed());
}

TEST_F(RequiredPopupTest, TheCloseButtonOnlyCloses) {
  auto navigation = Show({InventoryItemTypeId{200030}});
  viewModel->OnCloseButtonClick();
  Drain();
  EXPECT_TRUE(navigation->IsClosed());
  // No form record at all, unlike after a row click.
  EXPECT_THAT(forms->Records(), IsEmpty());
}

TEST_F(RequiredPopupTest, AnotherListReusesTheRowsAndTrimsTheRest) {
  Show({InventoryItemTypeId{200029}, InventoryItemTypeId{200030}});
  const auto first = viewModel->Requirements.At(0);
  Show({InventoryItemTypeId{200030}});
  ASSERT_EQ(viewModel->Requirements.Count(), 1);
  // Compares pointers: the row object that showed 200029 is kept and refilled with 200030, and the
  // second row is dropped.
  EXPECT_EQ(viewModel->Requirements.At(0), first);
  EXPECT_THAT(RowNames(), ElementsAre("House colours 200030"));
}

TEST_F(RequiredPopupTest, ADescribedRowShowsItsTextAndAnUnknownItemShowsNoName) {
  auto row = std::make_shared<RequirementDescribedViewModel>();
  // The second member is the click action, left null here. The row looks the item's name up
  // itself, while the third member is a key that it localizes.
  row->Set({InventoryItemTypeId{200029}, nullptr, "l10n:required-popup/level#label"});
  EXPECT_EQ(row->ItemName.Value(), "Signal fire");
  EXPECT_EQ(row->RequirementDescription.Value(), "[l10n:required-popup/level#label]");

  // Item 999 is not in the static data, so the name becomes nullopt and does not keep "Signal
  // fire" from the previous Set. The id is still stored, and the click below uses it.
  row->Set({InventoryItemTypeId{999}, nullptr, ""});
  EXPECT_EQ(row->ItemName.Value(), std::nullopt);
  EXPECT_EQ(row->ItemTypeId->Value(), 999);
  row->OnButtonClick();  // without a click action: only the form opens
  Drain();
  ASSERT_NE(MainActivity(), nullptr);
  EXPECT_EQ(MainActivity()->IndexToOpen, 999);
}

}  // namespace
}  // namespace game
