// The raid screens of the assembled client signed in to the stand-in, pressed as the player
// presses them: a raid on Ash chosen on the map's targets panel through its card and the PvP
// prompt; PvP switched on at the thief's table, then a raid on Cedar from the card's raid block.
// The server refuses each road once: the screens show the model as it was, the stand-in keeps its
// record and the road logs one error; the same presses then go through.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/popups/navigation/player_interaction_popup_navigation.h"
#include "game/view_models/modules/popups/player_interaction_popup_view_model.h"
#include "game/view_models/modules/raids/bench/raid_workbench_view_model.h"
#include "game/view_models/modules/raids/navigation/raid_workbench_form_navigation.h"
#include "game/view_models/modules/raids/raid_targets_view_model.h"
#include "game/view_models/modules/raids/raid_view_model.h"
#include "game/views/modules/popups/player_interaction_popup.h"
#include "game/views/modules/raids/raid_workbench_form.h"
#include "support/raid_journey.h"
#include "support/raid_roads_fixture.h"

namespace game::test {
namespace {

// Drives two raid roads through the view models and checks each press on both sides: the client's
// own state and the record read by KeptRaids. Each road takes its snapshots first, arms one
// refusal, presses, waits for the client to return to its earlier state and compares; the repeated
// press must then succeed from that same state. The first test starts with PvP off and goes
// through the prompt, while the second switches PvP on at the bench and raids straight from the
// card. The order matters, because a snapshot taken after the press would have nothing unchanged
// to compare with.
constexpr auto kRaidRoadsThiefsTable = static_cast<SceneObjectTypeId>(50030);

class RaidRoadsE2eTest : public RaidRoadsFixture {
 protected:
  // Scans the objects of the player's sector for the table's type and returns the object's id, or
  // 0 when none matches, so callers check for 0 before opening the bench. The scan does not stop
  // at a match: with several tables the last one visited wins.
  int32_t ThiefsTable() {
    int32_t table = 0;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      for (const auto& [id, object] : *user.Scenes()->Sector()->Objects()) {
        if (object && object->TypeId == kRaidRoadsThiefsTable) table = id;
      }
    });
    return table;
  }
};

TEST_F(RaidRoadsE2eTest, ARaidChosenOnTheTargetsPanelIsRefusedOnceThenRaidsAsh) {
  ASSERT_EQ(LeaveCurrentScene(run).ok, 1);
  RaidTargetsViewModel* panel = PanelAtAsh();
  ASSERT_NE(panel, nullptr);
  panel->Targets.At(0)->AttackClick();
  auto card =
      ShownAs<PlayerInteractionPopup, PlayerInteractionPopupViewModel>("PlayerInteractionPopup");
  ASSERT_NE(card.second, nullptr);
  // The returned state is kept so that the card reopened after the refusal can be compared with
  // it.
  const std::string state = ReadyToRaid(*card.second->Raid);
  // PvP has to be off here, since a raid with PvP on skips the prompt this test goes through.
  ASSERT_FALSE(PvpOn());
  const std::string kept = KeptRaids(run);

  // Armed before the press, as it applies to the next such request.
  RefuseNext("Raids.RaidUser");
  RaidThroughThePrompt(*card.second->Raid);
  ASSERT_TRUE(RefusedOnce("Raids.RaidUser"));
  EXPECT_TRUE(Hides(card.first)) << "the card closes as the raid starts";
  // Polled over frames because the client drops the raid only once the refusal has come back.
  EXPECT_TRUE(run.RunFramesUntil([&] { return !Raiding(); })) << "the refused raid is undone";
  // The accepted raid below turns PvP on, so a refusal has to undo that part as well as the raid.
  EXPECT_FALSE(PvpOn()) << "the refused raid leaves PvP off";
  EXPECT_EQ(KeptRaids(run), kept);
  ExpectRefusedRaidAgreement("the raid refused");

  // The panel and the card show the raid as possible again, as before.
  panel = PanelAtAsh();
  ASSERT_NE(panel, nullptr);
  panel->Targets.At(0)->AttackClick();
  // The first card has closed, so the second press needs the newly shown one.
  card = ShownAs<PlayerInteractionPopup, PlayerInteractionPopupViewModel>("PlayerInteractionPopup");
  ASSERT_NE(card.second, nullptr);
  EXPECT_EQ(ReadyToRaid(*card.second->Raid), state);

  RaidThroughThePrompt(*card.second->Raid);
  ASSERT_TRUE(LoggedOnce("Raids.RaidUser", "OK"));
  EXPECT_TRUE(Hides(card.first));
  EXPECT_TRUE(Raiding());
  EXPECT_TRUE(PvpOn());
  EXPECT_TRUE(run.RunFramesUntil([&] { return !panel->Enabled(); }))
      << "the panel closes as the raid begins";
  EXPECT_EQ(KeptRaidDefender(run), kRaidRoadsAsh);
  ExpectRaidAgreement("the raid on Ash");
  // Still one error in total: it belongs to the refused press, and the accepted one added none.
  EXPECT_EQ(run.logs.CountStartingWith("Raids.RaidUser: ERROR"), 1U);
}

TEST_F(RaidRoadsE2eTest, PvpSwitchedOnAtTheTableThenTheCardRaidsCedarEachRefusedOnce) {
  const int32_t table = ThiefsTable();
  ASSERT_NE(table, 0);
  const auto bench = Opened<RaidWorkbenchForm, RaidWorkbenchFormViewModel>(
      std::make_shared<RaidWorkbenchFormNavigation>(table, place, WorkbenchTabs::BenchCraft),
      "RaidWorkbenchForm");
  ASSERT_NE(bench.second, nullptr);
  RaidWorkbenchViewModel& workbench = *bench.second->BenchCrafting;
  // The warning must be filled before it is copied. An empty copy would make the later check for a
  // changed text pass as soon as any text appeared.
  ASSERT_TRUE(
      run.RunFramesUntil([&] { return !RaidRoadsText(workbench.PvpStateWarning).empty(); }));
  ASSERT_FALSE(workbench.IsPvpOn.Value());
  const std::string offWarning = RaidRoadsText(workbench.PvpStateWarning);
  const std::string kept = KeptRaids(run);

  RefuseNext("Raids.EnablePvp");
  workbench.OnPvpOnClick();
  // Checked before any further frames are run, because the coming refusal switches it back.
  EXPECT_TRUE(workbench.IsPvpOn.Value()) << "the switch shows the asked state at once";
  ASSERT_TRUE(RefusedOnce("Raids.EnablePvp"));
  EXPECT_TRUE(run.RunFramesUntil([&] { return !workbench.IsPvpOn.Value(); }))
      << "the refusal shows the model's state again";
  EXPECT_EQ(RaidRoadsText(workbench.PvpStateWarning), offWarning);
  EXPECT_FALSE(PvpOn());
  EXPECT_EQ(KeptRaids(run), kept);
  ExpectAgreement("the switch refused");

  workbench.OnPvpOnClick();
  ASSERT_TRUE(LoggedOnce("Raids.EnablePvp", "OK"));
  // Switch and warning are awaited together, so a switch that flips while the old text stays does
  // not pass.
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return workbench.IsPvpOn.Value() && RaidRoadsText(workbench.PvpStateWarning) != offWarning;
  }));
  EXPECT_TRUE(PvpOn());
  ExpectAgreement("PvP on");
  CloseThrough(*bench.second, *bench.first);

  // With PvP on the card's block raids without the prompt.
  ASSERT_EQ(LeaveCurrentScene(run).ok, 1);
  auto card = Opened<PlayerInteractionPopup, PlayerInteractionPopupViewModel>(
      std::make_shared<PlayerInteractionPopupNavigation>(kRaidRoadsCedar),
      "PlayerInteractionPopup");
  ASSERT_NE(card.second, nullptr);
  const std::string state = ReadyToRaid(*card.second->Raid);
  // A fresh snapshot, since the one above was taken before PvP was switched on.
  const std::string pvpKept = KeptRaids(run);

  RefuseNext("Raids.RaidUser");
  card.second->Raid->OnRaid();
  ASSERT_TRUE(RefusedOnce("Raids.RaidUser"));
  EXPECT_TRUE(Hides(card.first));
  EXPECT_TRUE(run.RunFramesUntil([&] { return !Raiding(); })) << "the refused raid is undone";
  // Undoing the raid must not undo the earlier, accepted switch.
  EXPECT_TRUE(PvpOn());
  EXPECT_EQ(KeptRaids(run), pvpKept);
  ExpectRefusedRaidAgreement("the raid refused");

  card = Opened<PlayerInteractionPopup, PlayerInteractionPopupViewModel>(
      std::make_shared<PlayerInteractionPopupNavigation>(kRaidRoadsCedar),
      "PlayerInteractionPopup");
  ASSERT_NE(card.second, nullptr);
  EXPECT_EQ(ReadyToRaid(*card.second->Raid), state);
  card.second->Raid->OnRaid();
  ASSERT_TRUE(LoggedOnce("Raids.RaidUser", "OK"));
  EXPECT_TRUE(Hides(card.first));
  EXPECT_TRUE(Raiding());
  EXPECT_EQ(KeptRaidDefender(run), kRaidRoadsCedar);
  ExpectRaidAgreement("the raid on Cedar");
}

}  // namespace
}  // namespace game::test
