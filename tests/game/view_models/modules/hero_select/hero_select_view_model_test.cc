/*
 * Runs the hero popup's view model against a fake command server and recording services, checking
 * which commands a confirm sends, in which order, and how the popup ends. Open brings up the
 * navigation and the view model, and the AI is paused from then until the popup closes. A confirm
 * sends the name first, if it is valid and changed, and then the look; the tests answer them one
 * at a time through the server. The name rule itself is tested apart, on a static method that
 * needs no fixture.
 */
#include "game/view_models/modules/hero_select/hero_select_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/hero/commands/change_appearance_cmd.h"
#include "game/models/gameplay/modules/hero/commands/change_name_cmd.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "support/darn_censor.h"
#include "support/recording_ai_service.h"
#include "support/recording_firebase_service.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/hero_cmd_server.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/sector_cmd_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class HeroSelectViewModelTest : public test::SectorCmdFixture {
 protected:
  // Commands still open are answered first and given a frame to finish, while the popup exists.
  // The popup is then released before the popup service and the base fixture shut down.
  void TearDown() override {
    server.AnswerRest();
    Frame();
    popup.reset();
    popups->Shutdown();
    SectorCmdFixture::TearDown();
  }

  // Makes a new navigation and view model, with a frame after each step so that queued work has
  // run. Static data must be set before this call if a test changes it.
  void Open() {
    navigation = std::make_shared<HeroSelectPopupNavigation>();
    navigation->Open();
    Frame();
    popup = std::make_shared<HeroSelectViewModel>();
    popup->SetNavigation(navigation);
    popup->Enable();
    Frame();
  }

  const IUserHeroWrapperReadonly& StoredHero() const { return *Read().Model()->User().Hero(); }

  // The frame lets whatever the answer sets off, such as the next command or the close, happen
  // before the test goes on.
  template <class TNetwork>
  void Answer(TNetwork& network, bool accept) {
    server.Answer(network, accept);
    Frame();
  }

  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& event : analytics->Events()) names.push_back(event.name);
    return names;
  }

  // Must stay above the two references below, which point into it.
  test::HeroCmdServer server{*factory};
  std::vector<std::shared_ptr<test::HeroCmdServer::NameNetwork>>& names = server.names;
  std::vector<std::shared_ptr<test::HeroCmdServer::AppearanceNetwork>>& appearances =
      server.appearances;
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Popup, mainThreadEvents);
  std::shared_ptr<test::RecordingAiService> ai = std::make_shared<test::RecordingAiService>();
  std::shared_ptr<test_support::RecordingFirebaseService> analytics =
      std::make_shared<test_support::RecordingFirebaseService>();
  std::shared_ptr<HeroSelectPopupNavigation> navigation;
  std::shared_ptr<HeroSelectViewModel> popup;

 private:
  template <class T>
  using Slot = core::test::ScopedService<T>;
  Slot<ISoundService> _soundSlot{std::make_shared<test::RecordingSoundService>()};
  Slot<IProfanityFilterService> _profanitySlot{std::make_shared<test::DarnCensor>()};
  Slot<core::IPopupService> _popupSlot{popups};
  Slot<IAiService> _aiSlot{ai};
  Slot<core::IFirebaseService> _analyticsSlot{analytics};
};

TEST_F(HeroSelectViewModelTest, ConfirmSendsTheNameThenTheLookClosesAndResumesTheAi) {
  Open();
  const auto& hero = StoredHero();
  EXPECT_THAT(*ai->calls, ElementsAre("Ai:Pause"));
  EXPECT_EQ(popup->Name.Value(), hero.Name());
  EXPECT_TRUE(popup->NameValid.Value());
  EXPECT_EQ(popup->Warning.Value().value_or(""), "");
  EXPECT_TRUE(popup->Male->Selected.Value());

  // Selecting one cell has to clear the other, and the popup's own gender follows the click.
  popup->Female->OnSelect();
  EXPECT_EQ(popup->GenderId.Value(), 1);
  EXPECT_TRUE(popup->Female->Selected.Value());
  EXPECT_FALSE(popup->Male->Selected.Value());
  popup->Name.Pull(std::string("Rowan"));
  popup->SetHeroSettings();
  // The full list of methods is compared below, so a doubled command from this press would show.
  popup->SetHeroSettings();  // a second press while the commands run
  Frame();
  ASSERT_THAT(server.Methods(), ElementsAre("Hero.ChangeName")) << "the look waits for the name";
  Answer(*names[0], true);
  ASSERT_THAT(server.Methods(), ElementsAre("Hero.ChangeName", "Hero.ChangeAppearance"));
  // The look must carry the gender picked in the popup, the first avatar listed for that gender
  // and the hairstyle selected in the equipment part.
  const ChangeAppearanceIn& in = appearances[0]->input->Value.Value;
  EXPECT_EQ(in.Gender, UserHeroGender::Female);
  EXPECT_EQ(static_cast<int32_t>(in.Avatar),
            statics->Data()->UserHero->Appearances->Of(UserHeroGender::Female).Avatars.front());
  EXPECT_EQ(static_cast<int32_t>(in.Haircut), popup->Equipment->Hairstyle->Selected.Value());
  // An accepted name is not enough to close: the look is still unanswered.
  EXPECT_TRUE(navigation->IsOpened());

  Answer(*appearances[0], true);
  EXPECT_THAT(EventNames(), ElementsAre("SetGenderStart", "SetGenderComplete"));
  EXPECT_FALSE(navigation->IsOpened());
  EXPECT_THAT(*ai->calls, ElementsAre("Ai:Pause", "Ai:Resume"));
  // The close has already resumed the AI, so disabling afterwards must not do it again.
  popup->Disable();
  EXPECT_THAT(*ai->calls, ElementsAre("Ai:Pause", "Ai:Resume")) << "resumed once";
}

TEST_F(HeroSelectViewModelTest, ARefusedLookIsLoggedWithItsMessageAndStillCloses) {
  Open();
  popup->SetHeroSettings();  // the name unchanged: only the look goes out
  Frame();
  ASSERT_THAT(server.Methods(), ElementsAre("Hero.ChangeAppearance"));
  Answer(*appearances[0], false);
  const auto events = analytics->Events();
  // Start, error, complete: a refusal adds an event in the middle and does not replace the closing
  // one.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].name, "SetGenderError");
  EXPECT_EQ(events[1].parameters, (core::IFirebaseService::Parameters{{"Error", "refused"}}));
  EXPECT_EQ(events[2].name, "SetGenderComplete");
  EXPECT_FALSE(navigation->IsOpened());
  EXPECT_THAT(*ai->calls, ElementsAre("Ai:Pause", "Ai:Resume"));
}

// "ab" has two units, one short of the minimum. The name is dropped, yet the look still goes out.
TEST_F(HeroSelectViewModelTest, AnInvalidNameIsNotSentAndAnotherCloseResumesTheAi) {
  Open();
  popup->Name.Pull(std::string("ab"));
  EXPECT_FALSE(popup->NameValid.Value());
  popup->SetHeroSettings();
  Frame();
  EXPECT_THAT(server.Methods(), ElementsAre("Hero.ChangeAppearance"));
  Answer(*appearances[0], true);

  popup->Disable();
  // The first Disable adds no call because the accepted look had already closed the popup.
  // Enabling pauses again, so the resume is due once per opening, not once per object.
  popup->Enable();  // opened again, then closed by someone else
  popup->Disable();
  EXPECT_THAT(*ai->calls, ElementsAre("Ai:Pause", "Ai:Resume", "Ai:Pause", "Ai:Resume"));
}

TEST_F(HeroSelectViewModelTest, AGenderWithoutAvatarSendsOnlyTheNameAndStillClosesAndResumes) {
  auto data = test::ServedStaticData();
  std::shared_ptr<UserHeroAppearances::Entry> female;
  ASSERT_TRUE(data->UserHero->Appearances->ByGender.TryGetValue(1, female));
  // The entry is shared with the data, so clearing it here changes what is served from Set
  // onwards. Key 1 is the female gender.
  female->Avatars.clear();
  statics->Set(data);
  Open();
  popup->Female->OnSelect();
  popup->Name.Pull(std::string("Rowan"));
  popup->SetHeroSettings();
  Frame();
  EXPECT_THAT(server.Methods(), ElementsAre("Hero.ChangeName"))
      << "the server would refuse the look";
  // No start event, since no look command was begun. The popup has closed although the name
  // command has had no answer; TearDown gives it one.
  EXPECT_THAT(EventNames(), ElementsAre("SetGenderComplete"));
  EXPECT_FALSE(navigation->IsOpened());
  EXPECT_THAT(*ai->calls, ElementsAre("Ai:Pause", "Ai:Resume"));
}

TEST(HeroSelectNameRuleTest, TakesThreeToFifteenUnitsWithoutNumberSignsOrOnlyBlanks) {
  struct Case {
    std::optional<std::string> name;
    bool valid;
  };
  // Blanks count towards the length: " ab " passes with four units, though trimmed it would have
  // two, while three blanks alone fail. The last name is split into two literals because the
  // letter a is a hex digit and would otherwise be read as part of the escape before it.
  const std::vector<Case> cases = {
      {std::nullopt, false},
      {"", false},
      {"ab", false},
      {"abc", true},
      {"Abcdefghijklmno", true},    // 15: LongestName itself is allowed
      {"Abcdefghijklmnop", false},  // 16
      {" ab ", true},
      {"   ", false},
      {"Row#an", false},
      {"Row\xE2\x84\x96"
       "an",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.value_or("<none>"));
    EXPECT_EQ(HeroSelectViewModel::IsNameValid(c.name), c.valid);
  }
}

}  // namespace
}  // namespace game
