// The HUD's alliance panel over the new player: the membership and the switches, the mission
// flags of an alliance loaded after the panel was enabled, and the tap that asks for the banner
// until the home sector holds one.

#include "game/view_models/modules/hud/panels/alliance_panel_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/alliance_settings.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/alliances/navigation/alliance_form_navigation.h"
#include "game/view_models/modules/popups/navigation/required_popup_navigation.h"
#include "support/player_world.h"
#include "support/scoped_service.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

using Kind = core::test::RecordingWindowService::Kind;

// Puts recording window services into the form and popup slots, so a test can read which window a
// tap opened and with what navigation. A test sets the switches, signs a player in where it needs
// another one, shows the panel and then changes the model under it.
class AlliancePanelTest : public test::SectorViewModelFixture {
 protected:
  // The panel goes first, before the base fixture tears down, and the recording services are shut
  // down last.
  void TearDown() override {
    panel.reset();
    SectorViewModelFixture::TearDown();
    forms->Shutdown();
    popups->Shutdown();
  }
  // Both switches travel in one settings object, so each call replaces the two together. Missions
  // is optional and has to be created before its flag can be written.
  void Switches(bool alliances, bool missions) {
    auto settings = std::make_shared<AllianceSettings>();
    settings->Enabled = alliances;
    settings->Missions.emplace();
    settings->Missions->Enabled = missions;
    serverSettings->Put(settings);
  }
  // Each call builds a new panel and drops the previous one. Switches and SignIn come before it
  // when the panel should start from them.
  void Show() {
    panel = std::make_shared<AlliancePanelViewModel>();
    panel->Enable();
    Frame();
  }
  // The player joins alliance 77, loaded with one mission, finished or not.
  void JoinWithMission(bool finished) {
    Edit([finished](CompositeModel& model) {
      // A reference to the player's own pointer, so the assignment below replaces the record in
      // the model and not a local copy.
      auto& record = model.User().Data()->AllianceData;
      record = std::make_shared<UserAllianceData>();
      // The same id has to appear in the player's record, in the note and in the alliance wrapper,
      // since together they describe one alliance.
      record->AllianceId = 77;
      auto data = std::make_shared<AllianceGameData>();
      data->Missions = std::make_shared<AllianceMissionsData>();
      auto mission = std::make_shared<AllianceMission>();
      mission->Id = 1;
      mission->Finished = finished;
      data->Missions->All = std::vector<std::shared_ptr<AllianceMission>>{mission};
      auto note = std::make_shared<AllianceNote>();
      note->Id = 77;
      note->SegmentId = 0;
      model.AllianceNotes().Update(note);
      model.SetAlliance(SpAllianceWrapper::Create(model, 77, "Oak", 0, data, false));
      // Queued last, when the record, the note and the alliance with its mission are all in place.
      model.User().Alliance()->OnChanged.Enqueue();
    });
    Frame();
    Frame();
  }
  // Returns the navigation of the newest window in the chain. The main thread is pumped first, so
  // that an opening still queued there is counted. An empty chain and a window with another
  // navigation type both give null, so callers assert the result before using it.
  template <class TNavigation>
  std::shared_ptr<TNavigation> LastOpened(core::test::RecordingWindowService& service) {
    PumpMainThread();
    const auto& chain = service.Chain();
    if (chain.empty()) return nullptr;
    return std::dynamic_pointer_cast<TNavigation>(chain.back()->Navigation());
  }

  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(Kind::Form, mainThreadEvents);
  // Declared after the service it is built from, and so released before this fixture's own pointer
  // to it.
  core::test::ScopedService<core::IFormService> formsSlot{forms};
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(Kind::Popup, mainThreadEvents);
  core::test::ScopedService<core::IPopupService> popupsSlot{popups};
  std::shared_ptr<AlliancePanelViewModel> panel;
};

TEST_F(AlliancePanelTest, WithoutAnAllianceOnlyTheSwitchShows) {
  // The missions switch is on although alliances are off, which shows that the missions flag below
  // does not follow the setting alone.
  Switches(/*alliances=*/false, /*missions=*/true);
  Show();
  EXPECT_FALSE(panel->IsEnable.Value());
  EXPECT_EQ(panel->InAlliance.Value(), 0);
  EXPECT_FALSE(panel->HasMissionReward.Value());
  EXPECT_FALSE(panel->HasActiveMission.Value());
  EXPECT_FALSE(panel->IsAllianceMissionsEnable.Value()) << "set by the alliance's update only";
}

TEST_F(AlliancePanelTest, AnAllianceLoadedLaterShowsItsRunningMission) {
  // A mission counts as active only when the missions switch is on and it is not finished; the
  // three cases are that one and a failure of each condition.
  struct Case {
    const char* name;
    bool missions;
    bool finished;
    bool active;
  };
  for (const Case& c : {Case{"running", true, false, true}, Case{"finished", true, true, false},
                        Case{"missions off", false, false, false}}) {
    SCOPED_TRACE(c.name);
    Switches(/*alliances=*/true, c.missions);
    // A new player in each round, so the alliance joined in the previous round does not carry
    // over.
    SignIn(test::NewPlayerWorldData());
    Frame();
    // Shown before the player joins, so the flags below have to come from the alliance's change
    // event and not from enabling the panel.
    Show();
    ASSERT_TRUE(panel->IsEnable.Value());
    JoinWithMission(c.finished);
    EXPECT_EQ(panel->InAlliance.Value(), 1);
    EXPECT_EQ(panel->IsAllianceMissionsEnable.Value(), c.missions);
    EXPECT_EQ(panel->HasActiveMission.Value(), c.active);
    EXPECT_FALSE(panel->HasMissionReward.Value()) << "the player holds no mission record";
    // The old panel is switched off before the next round changes the settings and signs in
    // another player.
    panel->Disable();
  }
}

TEST_F(AlliancePanelTest, TheTapAsksForTheBannerUntilTheSectorHoldsOne) {
  Switches(/*alliances=*/true, /*missions=*/false);
  auto bare = test::NewPlayerWorldData();
  // Taking out every object of this type makes sure that the first tap finds no banner.
  test::RemoveSectorObjects(*bare, SceneObjectTypeId::HouseColors);
  SignIn(bare);
  Frame();
  Show();
  panel->OnClick();
  const auto required = LastOpened<RequiredPopupNavigation>(*popups);
  ASSERT_NE(required, nullptr);
  // The popup asks for exactly one item type; a second entry would fail the comparison too.
  EXPECT_EQ(required->InventoryItemTypeIds,
            std::vector<InventoryItemTypeId>{InventoryItemTypeId{200030}});
  EXPECT_EQ(required->Title, "l10n:required-popup/header-clans#title");
  EXPECT_EQ(required->Description, "l10n:required-popup/message-clans#message");
  // The navigation holds the icon as a plain number, hence the cast of the enum value.
  EXPECT_EQ(required->Icon, static_cast<int32_t>(RequiredPopupNavigation::MainIcon::Clan));
  required->Close();
  PumpMainThread();

  // Adding one object of the type is enough. No event is queued and no Frame is run before the
  // next tap, so the tap looks at the sector as it stands at that moment.
  Edit([](CompositeModel& model) {
    auto object = std::make_shared<SceneObject>();
    object->TypeId = SceneObjectTypeId::HouseColors;
    (void)model.User().Scenes()->Sector()->AddObject(object);
  });
  panel->OnClick();
  const auto form = LastOpened<AllianceFormNavigation>(*forms);
  ASSERT_NE(form, nullptr);
  // The form is opened without a chosen tab.
  EXPECT_EQ(form->SelectedTab(), std::nullopt);
  form->Close();
}

}  // namespace
}  // namespace game
