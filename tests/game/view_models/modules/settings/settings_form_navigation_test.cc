#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/view_models/modules/bank/bank_form_navigation.h"
#include "game/view_models/modules/settings/settings_form_navigation.h"
#include "game/view_models/modules/settings/settings_tabs.h"
#include "support/view_models/navigation_fixture.h"

namespace game {
namespace {

using Record = core::test::RecordingWindowService::Record;
using Records = std::vector<Record>;

constexpr int32_t kSettingsFormLayer = 2;

class SettingsFormNavigationTest : public core::test::NavigationFixture {};

TEST_F(SettingsFormNavigationTest, TheFormOpensOnTheFormsLayerWithTheTabToShowFirst) {
  for (const SettingsTabs tab : {SettingsTabs::Effects, SettingsTabs::News}) {
    auto navigation = std::make_shared<SettingsFormNavigation>(tab);
    EXPECT_EQ(navigation->SelectedTab, tab);
    navigation->Open();
    PumpMainThread();
    ASSERT_TRUE(navigation->IsOpened());
    EXPECT_EQ(forms->Current()->Navigation(), navigation);  // the form reads this one
  }
  EXPECT_EQ(forms->Records(), (Records{{"Open", "SettingsForm", kSettingsFormLayer},
                                       {"Show", "SettingsForm", kSettingsFormLayer},
                                       {"Open", "SettingsForm", kSettingsFormLayer},
                                       {"Show", "SettingsForm", kSettingsFormLayer}}));
}

TEST_F(SettingsFormNavigationTest, TheBankOpensAtTheCrystalPacksWithItsReason) {
  auto navigation = std::make_shared<BankFormNavigation>(BankTab::Storage, BankSubTab::General);
  auto& same = navigation->OpenAtCrystalOffers().With(PurchaseReason{});
  EXPECT_EQ(&same, navigation.get());
  EXPECT_EQ(navigation->Tab(), BankTab::Supplies);
  EXPECT_EQ(navigation->SubTab(), BankSubTab::Crystals);
  EXPECT_TRUE(navigation->Reason().has_value());
  navigation->Open();
  PumpMainThread();
  EXPECT_TRUE(navigation->IsOpened());
  EXPECT_EQ(forms->Current()->Name(), "BankForm");
}

}  // namespace
}  // namespace game
