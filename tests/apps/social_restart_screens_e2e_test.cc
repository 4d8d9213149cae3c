// A restart of the assembled client over the same world: the chat strip's stored switch survives
// it, and the player's alliance, loaded at the new session's first ticks, opens the alliance
// window at its information.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/commands/create_alliance_cmd.h"
#include "game/view_models/modules/alliances/alliance_common_info_view_model.h"
#include "game/view_models/modules/alliances/alliance_info_view_model.h"
#include "game/view_models/modules/alliances/alliance_tab_view_model.h"
#include "game/view_models/modules/alliances/form/alliance_form_view_model.h"
#include "game/view_models/modules/alliances/navigation/alliance_form_navigation.h"
#include "game/view_models/modules/chat/chat_panel_view_model.h"
#include "game/views/modules/alliances/alliance_form.h"
#include "platform/engine/game_object.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

// The test leaves two traces in the first session, a switched-off chat strip and a new alliance,
// then signs in again and looks for both through newly made view models.
class SocialRestartScreensE2eTest : public SignedInWindowsFixture {
 protected:
  // Routes are registered before the base set-up runs. The base call has to stay, because this
  // override replaces it.
  void SetUp() override {
    for (const char* method : {"Alliance.Create", "Alliance.Get", "Alliance.Find",
                               "GetAllianceNotes", "GetUserNotes", "Notes.GetNotes"}) {
      run.game.Route(method);
    }
    SignedInWindowsFixture::SetUp();
  }
};

TEST_F(SocialRestartScreensE2eTest, TheStripsSwitchAndTheAllianceSurviveARestart) {
  auto create =
      std::make_shared<CreateAllianceCmd>("Pinewatch", "PNW", "Ours", "en", AllianceLogo{});
  create->SetRequiredMemberLevel(1).SetNewMembersEnabled(true);
  const auto created = run.Run(create);
  ASSERT_EQ(created.ok, 1) << created.message;
  {
    // The inner scope ends this test's hold on the first strip before the restart, so the strip
    // made afterwards is a separate object and does not inherit the value in memory.
    auto strip = std::make_shared<ChatPanelViewModel>();
    strip->Enable();
    ASSERT_TRUE(run.RunFramesUntil([&] { return strip->IsChatStatusEnable.Value(); }))
        << "on by default";
    // One click takes the switch from its default, on, to off. Off is the telling value after the
    // restart, since a strip that merely fell back to its default would read on.
    strip->OnShowClick();
    EXPECT_FALSE(strip->IsChatStatusEnable.Value());
    strip->Disable();
  }

  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());

  auto strip = std::make_shared<ChatPanelViewModel>();
  strip->Enable();
  int32_t frames = 0;
  // Lets frames pass instead of waiting for a state, so the result is ignored: the counter reaches
  // 6 at the sixth check and ends the run. Waiting for the switch to read false could end at once,
  // before a late change back to on had shown.
  run.RunFramesUntil([&] { return ++frames > 5; });
  EXPECT_FALSE(strip->IsChatStatusEnable.Value()) << "the stored switch";
  strip->Disable();

  // The alliance is loaded at the first ticks: the window opens at its information.
  const auto opened = Opened<AllianceForm, AllianceFormViewModel>(
      std::make_shared<AllianceFormNavigation>(), "AllianceForm");
  AllianceFormViewModel* form = opened.second;
  ASSERT_NE(form, nullptr);
  // All three conditions must hold in the same check: the information tab is selected, the
  // alliance tab is not offering creation, and the title is that of the alliance made before the
  // restart. If they never do, the failure message carries a dump of the window.
  ASSERT_TRUE(TicksUntil([&] {
    return form->TabIndex.Value() == static_cast<int32_t>(AllianceFormTabs::Info) &&
           !form->AllianceTab->IsCreateState.Value() &&
           form->AllianceTab->AllianceInfo->CommonInfo->Title.Value() == std::string("Pinewatch");
  })) << Dump(*opened.first);
  CloseThrough(*form, *opened.first);
}

}  // namespace
}  // namespace game::test
