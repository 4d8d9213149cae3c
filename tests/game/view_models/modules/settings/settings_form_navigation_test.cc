/*
 * Checks that opening the settings navigation shows the form on its layer, and that the shown form
 * holds the very navigation object that carries the chosen tab.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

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
    // The main thread queue has to be pumped before the opened state and the current form are
    // read.
    PumpMainThread();
    ASSERT_TRUE(navigation->IsOpened());
    EXPECT_EQ(forms->Current()->Navigation(), navigation);  // the form reads this one
  }
  // Nothing clears the records between the two passes, so two tabs leave two Open and Show pairs
  // in order.
  EXPECT_EQ(forms->Records(), (Records{{"Open", "SettingsForm", kSettingsFormLayer},
                                       {"Show", "SettingsForm", kSettingsFormLayer},
                                       {"Open", "SettingsForm", kSettingsFormLayer},
                                       {"Show", "SettingsForm", kSettingsFormLayer}}));
}

}  // namespace
}  // namespace game
