// The raids' windows and the card on another player opened by their navigations through the
// assembled client's window services, signed in to the stand-in: each shipped template carries its
// window component, which makes the window's view model and hands it the opened navigation.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/popups/navigation/player_interaction_popup_navigation.h"
#include "game/view_models/modules/popups/player_interaction_popup_view_model.h"
#include "game/view_models/modules/raids/navigation/pvp_enable_popup_navigation.h"
#include "game/view_models/modules/raids/navigation/raid_report_popup_navigation.h"
#include "game/view_models/modules/raids/navigation/raid_workbench_form_navigation.h"
#include "game/views/modules/popups/player_interaction_popup.h"
#include "game/views/modules/raids/pvp_enable_popup.h"
#include "game/views/modules/raids/raid_report_popup.h"
#include "game/views/modules/raids/raid_workbench_form.h"
#include "support/crafting_windows_fixture.h"

namespace game::test {
namespace {

inline constexpr auto kThiefsTable = static_cast<SceneObjectTypeId>(50030);

using RaidWindowsE2eTest = CraftingWindowsFixture;

TEST_F(RaidWindowsE2eTest, TheRaidWindowsBindTheirNavigations) {
  const auto pvp = Opened<PvpEnablePopup, PvpEnablePopupViewModel>(
      std::make_shared<PvpEnablePopupNavigation>(), "PvpEnablePopup");
  ASSERT_NE(pvp.second, nullptr);
  CloseThrough(*pvp.second, *pvp.first);

  // The card on another player, whose raid block asks for the raid.
  const auto card = Opened<PlayerInteractionPopup, PlayerInteractionPopupViewModel>(
      std::make_shared<PlayerInteractionPopupNavigation>(9001), "PlayerInteractionPopup");
  ASSERT_NE(card.second, nullptr);
  EXPECT_NE(card.second->Raid, nullptr);
  CloseThrough(*card.second, *card.first);

  const auto report = Opened<RaidReportPopup, RaidReportViewModel>(
      std::make_shared<RaidReportPopupNavigation>(), "RaidReportPopup");
  ASSERT_NE(report.second, nullptr);
  CloseThrough(*report.second, *report.first);

  int32_t table = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    for (const auto& [id, object] : *user.Scenes()->Current()->Objects()) {
      if (object && object->TypeId == kThiefsTable) table = id;
    }
  });
  ASSERT_NE(table, 0);
  const auto bench = Opened<RaidWorkbenchForm, RaidWorkbenchFormViewModel>(
      std::make_shared<RaidWorkbenchFormNavigation>(table, place, WorkbenchTabs::BenchCraft),
      "RaidWorkbenchForm");
  ASSERT_NE(bench.second, nullptr);
  CloseThrough(*bench.second, *bench.first);
}

}  // namespace
}  // namespace game::test
