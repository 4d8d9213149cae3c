// The main quest form and the premium and loyalty popups, opened by their navigations through the
// assembled client signed in to the stand-in: each shipped template carries its window component,
// which makes the window's view model and hands it the opened navigation; the form's tab views
// follow the selected tab and make their own view models.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "core/views/view_contracts.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/view_models/modules/loyalty_programs/loyalty_program_popup_navigation.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"
#include "game/view_models/modules/main_quest/navigation/premium_popup_navigations.h"
#include "game/view_models/modules/main_quest/navigation/premium_program_popup_navigation.h"
#include "game/views/modules/loyalty_programs/loyalty_program_popup.h"
#include "game/views/modules/loyalty_programs/loyalty_program_view.h"
#include "game/views/modules/loyalty_programs/weekly_loyalty_program_view.h"
#include "game/views/modules/main_quest/main_quest_form.h"
#include "game/views/modules/main_quest/premium_effects_popup.h"
#include "game/views/modules/main_quest/premium_program_popup.h"
#include "game/views/modules/main_quest/premium_program_view.h"
#include "game/views/modules/main_quest/premium_upgrade_popup.h"
#include "platform/engine/game_object.h"
#include "support/crafting_windows_fixture.h"

namespace game::test {
namespace {

using QuestWindowsE2eTest = CraftingWindowsFixture;

// The descendant of `root` named by the slash-separated `path`; null when there is none.
std::shared_ptr<platform::engine::GameObject> Descendant(const platform::engine::GameObject& root,
                                                         const std::string& path) {
  std::shared_ptr<platform::engine::GameObject> object;
  const platform::engine::GameObject* parent = &root;
  // `from` is where the next path segment starts. With "PremiumTab/PremiumProgramView", the first
  // pass reads 0 to 10 and moves `from` to 11. The second finds no slash, ends at the length 29
  // and sets `from` to 30, which stops the loop. An empty path still makes one pass, looking for a
  // child with an empty name.
  std::size_t from = 0;
  while (parent && from <= path.size()) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, slash - from);
    // Cleared for each segment, so a segment without a match ends the walk with null instead of
    // returning the ancestor found before it.
    object = nullptr;
    for (const auto& child : parent->Children()) {
      // There is no early exit, so among siblings of the same name the last one is taken.
      if (child && child->Name() == name) object = child;
    }
    parent = object.get();
    from = slash + 1;
  }
  return object;
}

// The active flag of the descendant at `path`; none when there is no such descendant.
std::optional<bool> ActiveSelfOf(const platform::engine::GameObject& root,
                                 const std::string& path) {
  const auto object = Descendant(root, path);
  // A missing object stays distinct from an inactive one: an empty optional does not equal
  // `false`, so the checks against `false` below also fail when a path no longer matches the
  // template.
  return object ? std::optional<bool>(object->ActiveSelf()) : std::nullopt;
}

// The child at `path` under `root` once it is active, with its TView bound to a TViewModel.
template <class TView, class TViewModel>
bool ShowsBoundView(SignedInAssembly& run, const platform::engine::GameObject& root,
                    const std::string& path) {
  std::shared_ptr<platform::engine::GameObject> child;
  return run.RunFramesUntil([&] {
    // Looked up afresh on each poll, so a view that appears or is replaced while frames run is
    // still found.
    child = Descendant(root, path);
    // Activity in the hierarchy also covers the parents: a view whose own flag is set does not
    // count while its tab is hidden.
    if (!child || !child->ActiveInHierarchy()) return false;
    const auto view = child->GetComponent<TView>();
    // A view without a data context yet only means another frame; a view model of a different type
    // never satisfies the wait.
    return view && view->DataContext() &&
           dynamic_cast<TViewModel*>(view->DataContext()->ViewModel()) != nullptr;
  });
}

TEST_F(QuestWindowsE2eTest, TheMainQuestFormShowsTheViewOfItsSelectedTab) {
  const auto opened = Opened<MainQuestForm, MainQuestViewModel>(
      std::make_shared<MainQuestFormNavigation>(MainQuestFormTabs::LoyaltyForm), "MainQuestForm");
  auto* form = opened.second;
  ASSERT_NE(form, nullptr);
  const auto& object = *opened.first;
  // The selected tab is awaited first, because the flag below is read once and decides which view
  // is expected.
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return form->SelectedTabIndex.Value() == static_cast<int32_t>(MainQuestFormTabs::LoyaltyForm);
  }));
  if (form->WeeklyLoyaltyEnabled.Value()) {
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE((ShowsBoundView<WeeklyLoyaltyProgramView, WeeklyLoyaltyProgramViewModel>(
        run, object, "LoyaltyTab/WeeklyLoyaltyProgramView")));
    // Read without waiting: the call above has already run frames until the other view was shown.
    EXPECT_EQ(ActiveSelfOf(object, "LoyaltyTab/LoyaltyProgramView"), false);
  } else {
    EXPECT_TRUE((ShowsBoundView<LoyaltyProgramView, LoyaltyProgramViewModel>(
        run, object, "LoyaltyTab/LoyaltyProgramView")));
    EXPECT_EQ(ActiveSelfOf(object, "LoyaltyTab/WeeklyLoyaltyProgramView"), false);
  }
  EXPECT_EQ(ActiveSelfOf(object, "PremiumTab"), false);
  CloseThrough(*form, object);
}

TEST_F(QuestWindowsE2eTest, ThePremiumTabShowsTheThreeCards) {
  const auto opened = Opened<MainQuestForm, MainQuestViewModel>(
      std::make_shared<MainQuestFormNavigation>(MainQuestFormTabs::PremiumForm), "MainQuestForm");
  auto* form = opened.second;
  ASSERT_NE(form, nullptr);
  // No separate wait for the tab index is needed, since the view counts only once its tab is
  // active too.
  EXPECT_TRUE((ShowsBoundView<PremiumProgramView, PremiumProgramTabViewModel>(
      run, *opened.first, "PremiumTab/PremiumProgramView")));
  EXPECT_EQ(ActiveSelfOf(*opened.first, "LoyaltyTab"), false);
  CloseThrough(*form, *opened.first);
}

TEST_F(QuestWindowsE2eTest, EachPopupBindsItsNavigation) {
  {
    // Each popup gets its own scope and is closed before the next opens. A failed assertion leaves
    // the whole test, so the popups after it are not tried.
    const auto opened = Opened<PremiumProgramPopup, PremiumProgramPopupViewModel>(
        std::make_shared<PremiumProgramPopupNavigation>(), "PremiumProgramPopup");
    ASSERT_NE(opened.second, nullptr);
    CloseThrough(*opened.second, *opened.first);
  }
  {
    const auto opened = Opened<PremiumEffectsPopup, PremiumEffectsPopupViewModel>(
        std::make_shared<PremiumEffectsPopupNavigation>(OfferTypeId::Premium30D, std::nullopt),
        "PremiumEffectsPopup");
    ASSERT_NE(opened.second, nullptr);
    CloseThrough(*opened.second, *opened.first);
  }
  {
    const auto opened = Opened<PremiumUpgradePopup, PremiumUpgradePopupViewModel>(
        std::make_shared<PremiumUpgradePopupNavigation>(OfferTypeId::Premium7D,
                                                        OfferTypeId::Premium30D, [] {}),
        "PremiumUpgradePopup");
    ASSERT_NE(opened.second, nullptr);
    // The served player holds no premium to upgrade: the popup closes itself.
    const auto navigation = opened.second->Navigation();
    // The navigation is fetched before these frames run, so its state can be read once the popup
    // has gone. `CloseThrough` is not called here because nothing is left to close.
    EXPECT_TRUE(run.RunFramesUntil([&] { return !opened.first->ActiveSelf(); }));
    EXPECT_TRUE(navigation->IsClosed());
  }
  {
    const auto opened = Opened<LoyaltyProgramPopup, LoyaltyProgramPopupViewModel>(
        std::make_shared<LoyaltyProgramPopupNavigation>(), "LoyaltyProgramPopup");
    ASSERT_NE(opened.second, nullptr);
    // The view sits directly under the popup, so the path is a single segment. Unlike the form's
    // test, this one expects the weekly view without consulting a flag.
    EXPECT_TRUE((ShowsBoundView<WeeklyLoyaltyProgramView, WeeklyLoyaltyProgramViewModel>(
        run, *opened.first, "WeeklyLoyaltyProgramView")));
    CloseThrough(*opened.second, *opened.first);
  }
}

}  // namespace
}  // namespace game::test
