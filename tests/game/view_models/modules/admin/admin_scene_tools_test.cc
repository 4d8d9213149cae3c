// The developers' scenes form and scene fill panel over the local server's new player: the rows
// of the served scene types, the admin commands sent as typed, and what each outcome shows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/scenes/commands/add_object_admin_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/switch_scene_admin_cmd.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/admin/admin_scenes_view_model.h"
#include "game/view_models/modules/admin/scene_fill_view_model.h"
#include "support/scene_cmd_fixture.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test starts signed in and connected, then drives a view model directly and answers its
// command through a scripted server.
class AdminSceneToolsTest : public test::SceneSwitchFixture {
 protected:
  // The base fixture is set up first because signing in and connecting the segment both work on
  // the world it prepares.
  void SetUp() override {
    SceneSwitchFixture::SetUp();
    SignInWorld();
    ConnectSegment();
  }

  // The names of the windows the two services showed, in order.
  std::vector<std::string> Shown() const {
    // Windows are grouped by service: all those of singleForms come first, then those of popups,
    // so the order between the two services is not the order in time. Records with another op than
    // "Show" are skipped.
    std::vector<std::string> shown;
    for (const auto& service : {singleForms, popups}) {
      for (const auto& record : service->Records()) {
        if (record.op == "Show") shown.push_back(record.name);
      }
    }
    return shown;
  }

  // This initializer runs while the fixture is constructed, before SetUp, so IAutoRefresh has to
  // be registered by the base class's construction already.
  Slot<IUserLogicCmdQueue> _queueSlot{
      std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get())};
};

TEST_F(AdminSceneToolsTest, TheScenesFormListsTheServedSceneTypesInTheirOrder) {
  auto form = std::make_shared<AdminScenesViewModel>();
  form->Enable();
  const auto& types = *statics->Data()->UserScene->Scenes;
  // At least two types are needed, since a single row could not show that the order is kept.
  ASSERT_GT(types.size(), 1u);
  ASSERT_EQ(form->Items.Count(), static_cast<int32_t>(types.size()));
  for (size_t i = 0; i < types.size(); ++i) {
    const auto& row = *form->Items.At(static_cast<int32_t>(i));
    EXPECT_EQ(row.TypeId.Value(), static_cast<int32_t>(types[i]->Id));
    EXPECT_EQ(row.TypeName.Value(), ToString(types[i]->Id));
    // A served type without a name must give an empty text in its row.
    EXPECT_EQ(row.Name.Value(), types[i]->Name ? types[i]->Name->ToString() : "");
  }
  // Rebuilt at every enable.
  form->Disable();
  // Enabling twice must not append: with two types the count has to be 2 again, not 4.
  form->Enable();
  EXPECT_EQ(form->Items.Count(), static_cast<int32_t>(types.size()));
}

TEST_F(AdminSceneToolsTest, ARowSwitchesAsTypedAndBannersItsOutcome) {
  auto form = std::make_shared<AdminScenesViewModel>();
  form->Enable();
  const auto row = form->Items.At(0);
  row->MapId.Set("dungeon_1");
  {
    // The block ends this server's life before the second one is made for the same command type.
    test::SceneCmdServer<SwitchSceneAdminIn> server(*network);
    row->GoToScene();
    Frame();
    ASSERT_TRUE(server.Sent());
    EXPECT_EQ(server.Method(), "Scene.Admin.SwitchScene");
    // The expected id is read from the row, so the check holds for whichever type is served first.
    EXPECT_EQ(server.SentJson(),
              R"({"s":)" + std::to_string(row->TypeId.Value()) + R"(,"m":"dungeon_1"})");
    server.Reply();
    Frame();
  }
  EXPECT_THAT(notifications->TopMessages(), ElementsAre("Welcome to a new world!!!"));
  EXPECT_THAT(Shown(), ElementsAre("SwitchSceneForm"));

  // An unknown type goes out as typed; the server's refusal is the failure banner.
  row->TypeId.Set(424242);
  // An empty map id is still sent as "m":"" instead of being left out.
  row->MapId.Set("");
  test::SceneCmdServer<SwitchSceneAdminIn> server(*network);
  row->GoToScene();
  Frame();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.SentJson(), R"({"s":424242,"m":""})");
  server.Reject();
  Frame();
  // The messages accumulate over the test, so the first banner is still listed before the failure
  // one.
  EXPECT_THAT(notifications->TopMessages(),
              ElementsAre("Welcome to a new world!!!", "Oops! Something went wrong..."));
  // The single form is the one from the successful switch; the refusal must open no second one.
  EXPECT_THAT(Shown(), ElementsAre("SwitchSceneForm"));
}

TEST_F(AdminSceneToolsTest, TheSceneFillSendsAsTypedAndAlertsAFailureWithItsFullText) {
  auto panel = std::make_shared<SceneFillViewModel>();
  {
    // All three fields left at 0 still send the request.
    test::SceneCmdServer<AddObjectAdminIn> server(*network);
    panel->AddSceneObject();
    Frame();
    ASSERT_TRUE(server.Sent());
    EXPECT_EQ(server.Method(), "Scene.Admin.AddObject");
    EXPECT_EQ(server.SentJson(), R"({"s":0,"x":0,"y":0})");
    server.Reject();
    Frame();
  }
  // The refusal opens exactly one popup, and the end of the test counts on it still being there.
  ASSERT_EQ(popups->Chain().size(), 1u);
  const auto alert =
      std::dynamic_pointer_cast<AlertPopupNavigation>(popups->Chain()[0]->Navigation());
  // The cast gives null for any other kind of popup, so this also checks that the window is an
  // alert.
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->Buttons, DialogButton::Ok);
  const std::string text = alert->Description.value_or("");
  // Both the exception's type name and the server's reason must be in the description; a general
  // failure text would not pass.
  EXPECT_NE(text.find("LogicException"), std::string::npos) << text;
  EXPECT_NE(text.find("Rejected"), std::string::npos) << text;

  // A success shows nothing more.
  panel->TypeId.Set(static_cast<int32_t>(SceneObjectTypeId::Bed));
  panel->XPos.Set(7);
  panel->YPos.Set(3);
  test::SceneCmdServer<AddObjectAdminIn> server(*network);
  panel->AddSceneObject();
  Frame();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.SentJson(), R"({"s":150007,"x":7,"y":3})");
  server.Reply();
  Frame();
  // The alert of the first request was never closed, so a size of 1 means that the success added
  // nothing.
  EXPECT_EQ(popups->Chain().size(), 1u);
}

}  // namespace
}  // namespace game
