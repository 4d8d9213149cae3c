/*
 * Drives the hero tab of the settings form from opening to the server's answer: editing the name,
 * gender, portrait and look, then applying them. Commands go to a fake server that records what
 * was sent and answers when a test says so, which makes the order of sending and finishing
 * visible. The flow is usually Open, an edit, OnApply, a Frame to let the command out, then
 * Answer. Notices, alerts and errors land in recording fakes. Typing is checked by a looser rule
 * than applying, and the tests pin both.
 */
#include "game/view_models/modules/settings_form/hero_tab_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/hero/commands/change_appearance_cmd.h"
#include "game/models/gameplay/modules/hero/commands/change_name_cmd.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/top_game_notification.h"
#include "support/darn_censor.h"
#include "support/recording_game_notifications.h"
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

class HeroTabViewModelTest : public test::SectorCmdFixture {
 protected:
  // Each text is distinct, so an assertion on the shown string also tells which key the tab chose.
  void SetUp() override {
    SectorCmdFixture::SetUp();
    localization->texts[std::string(HeroTabViewModel::ShortNameKey)] = "Too short";
    localization->texts[std::string(HeroTabViewModel::ContainsProfanityKey)] = "Not allowed";
    localization->texts[std::string(HeroTabViewModel::InvalidNameKey)] = "Invalid name";
    localization->texts[std::string(HeroTabViewModel::NotificationKey)] = "Settings saved";
  }
  // Commands still waiting are answered while the tab, the popups and the fixture's services
  // exist, and the Frame lets their follow-up work run. Only then are the tab and the popups taken
  // down, with the base fixture last.
  void TearDown() override {
    server.AnswerRest();
    Frame();
    tab.reset();
    popups->Shutdown();
    SectorCmdFixture::TearDown();
  }

  // Not part of SetUp, because several tests must first change the stored hero or the static data
  // that the tab reads when it is enabled.
  void Open() {
    tab = std::make_shared<HeroTabViewModel>();
    tab->Enable();
    Frame();
  }

  const IUserHeroWrapperReadonly& StoredHero() const {
    // The model outlives the guard: the tests read it on the main thread between frames.
    return *Read().Model()->User().Hero();
  }
  // Keeps the static data's order, which the tests rely on: the first entry is the default after a
  // gender switch, and the last serves as a different choice.
  std::vector<int32_t> AvatarsOf(UserHeroGender gender) const {
    return statics->Data()->UserHero->Appearances->Of(gender).Avatars;
  }
  std::vector<int32_t> ShownAvatars() const {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < tab->Avatars.Count(); ++i) ids.push_back(tab->Avatars.At(i)->Id());
    return ids;
  }
  // Returns each selected cell instead of the first one found, so a test also fails when two
  // portraits are marked or none is.
  std::vector<int32_t> SelectedAvatars() const {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < tab->Avatars.Count(); ++i) {
      if (tab->Avatars.At(i)->Selected()) ids.push_back(tab->Avatars.At(i)->Id());
    }
    return ids;
  }
  bool HasChanges() const {
    const auto guard = Read();
    return tab->HasChanges(guard);
  }
  // Feeds the text through the bound property. The live check runs at once: NameValid and Warning
  // are read right after this call without a Frame.
  void Type(const std::string& name) { tab->Name.Pull(name); }

  // The Frame lets the tab react to the result, so callers can check notices and the stored hero
  // straight after the call.
  template <class TNetwork>
  void Answer(TNetwork& network, bool accept) {
    server.Answer(network, accept);
    Frame();
  }

  std::vector<std::string> Notices() const { return notices->TopMessages(); }
  // Gives null both when no popup is open and when the open one is not an alert, so callers assert
  // on the result before using it.
  std::shared_ptr<AlertPopupNavigation> TopAlert() const {
    const auto current = popups->Current();
    return current ? std::dynamic_pointer_cast<AlertPopupNavigation>(current->Navigation())
                   : nullptr;
  }

  // What went out, in the order the commands reached the network.
  std::vector<std::string> Sent() const { return server.Sent(); }

  // Must stay above the two references below: they bind to its members, and members are
  // initialized in the order of declaration.
  test::HeroCmdServer server{*factory};
  std::vector<std::shared_ptr<test::HeroCmdServer::NameNetwork>>& names = server.names;
  std::vector<std::shared_ptr<test::HeroCmdServer::AppearanceNetwork>>& appearances =
      server.appearances;
  // The notices and popups fakes are declared before the slots that take them. Moving them below
  // would hand the slots pointers that are not yet constructed.
  std::shared_ptr<test::RecordingGameNotifications> notices =
      std::make_shared<test::RecordingGameNotifications>();
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Popup, mainThreadEvents);
  std::shared_ptr<HeroTabViewModel> tab;

 private:
  template <class T>
  using Slot = core::test::ScopedService<T>;
  Slot<ISoundService> _soundSlot{std::make_shared<test::RecordingSoundService>()};
  Slot<IGameNotificationService> _noticesSlot{notices};
  Slot<IProfanityFilterService> _profanitySlot{std::make_shared<test::DarnCensor>()};
  Slot<core::IPopupService> _popupSlot{popups};
};

TEST_F(HeroTabViewModelTest, ShowsTheStoredHeroWithItsPortraitSelectedAndNoChanges) {
  // Stores the last male portrait instead of the first, so a tab that fell back to the default
  // portrait would not pass when the list holds several.
  Edit([this](CompositeModel& model) {
    model.User().Hero()->SetAvatar(
        static_cast<UserHeroAvatarTypeId>(AvatarsOf(UserHeroGender::Male).back()));
  });
  Frame();
  Open();
  const auto& hero = StoredHero();
  // The checks below assume gender id 0 and the male list, so the test stops here if the new
  // player is not male.
  ASSERT_EQ(hero.Gender(), UserHeroGender::Male) << "the new player is male";
  EXPECT_EQ(tab->GenderId.Value(), 0);
  EXPECT_EQ(tab->Name.Value(), hero.Name());
  EXPECT_TRUE(tab->NameValid.Value());
  EXPECT_TRUE(tab->Male->Selected.Value());
  EXPECT_FALSE(tab->Female->Selected.Value());
  EXPECT_EQ(tab->Female->GenderId.Value(), 1);
  EXPECT_EQ(ShownAvatars(), AvatarsOf(UserHeroGender::Male));
  EXPECT_THAT(SelectedAvatars(), ElementsAre(static_cast<int32_t>(hero.Avatar())));
  EXPECT_EQ(tab->Avatars.At(0)->AvatarIconIndex.Value(), AvatarsOf(UserHeroGender::Male)[0]);
  EXPECT_FALSE(HasChanges());
}

// All the cases run on one tab, so the warning carries over from case to case: "Rowan" is valid
// but still shows the text left by the name before it. Reordering the cases changes the expected
// warnings.
TEST_F(HeroTabViewModelTest, TheLiveCheckWarnsAboutShortAndForbiddenNamesWithoutAnUpperBound) {
  Open();
  struct Case {
    const char* name;
    bool valid;
    const char* warning;  // the text shown afterwards
  };
  const std::vector<Case> cases = {
      {"ab", false, "Too short"},
      {"\xD0\xAF\xD1\x80", false, "Too short"},  // two Cyrillic letters, four bytes
      {"Rowan", true, "Too short"},              // a good name keeps the last warning
      {"darnit", false, "Not allowed"},
      {"Aldric", true, "Not allowed"},
      {"Abcdefghijklmnopqrst", true, "Not allowed"},  // 20 letters: no upper bound here
      {"", false, "Too short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Type(c.name);
    EXPECT_EQ(tab->NameValid.Value(), c.valid);
    EXPECT_EQ(tab->Warning.Value(), c.warning);
  }
  // Typing alone sends no command, even when the name is valid.
  EXPECT_THAT(Sent(), IsEmpty());
}

// Needs no fixture, because the rule is a static function of the name. Length is counted in UTF-16
// units, not bytes: 14 Cyrillic letters take 28 bytes and pass, and one more letter fails.
TEST(HeroTabNameRuleTest, ApplyTakesThreeToFourteenUnitsWithoutNumberSignsOrOnlyBlanks) {
  const std::string cyrillic14 = [] {
    std::string name;
    for (int i = 0; i < 14; ++i) name += "\xD0\x96";  // Ж: one UTF-16 unit, two bytes
    return name;
  }();
  struct Case {
    std::optional<std::string> name;
    bool valid;
  };
  const std::vector<Case> cases = {
      {std::nullopt, false},
      {"", false},
      {"ab", false},
      {"abc", true},
      {"Abcdefghijklmn", true},    // 14
      {"Abcdefghijklmno", false},  // 15: LongestName itself is too long
      {cyrillic14, true},          // 28 bytes, 14 units
      {cyrillic14 + "\xD0\x96", false},
      {" ab", true},  // blanks count and are allowed while something is left
      {"   ", false},
      {"\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80", false},  // ideographic spaces
      {"Row#an", false},
      {"Row\xE2\x84\x96"
       "an",
       false},           // the numero sign
      {"darnit", true},  // the filter is the live check's
  };
  for (const Case& c : cases) {
    // An absent name has no text to print, so the trace uses a marker for it.
    SCOPED_TRACE(c.name.value_or("<none>"));
    EXPECT_EQ(HeroTabViewModel::IsNameValid(c.name), c.valid);
  }
}

TEST_F(HeroTabViewModelTest, AGenderSwitchSelectsTheFirstPortraitOfThatGenderEitherWay) {
  const auto male = AvatarsOf(UserHeroGender::Male);
  const auto female = AvatarsOf(UserHeroGender::Female);
  // Two male portraits are needed: the second is stored, so that the first, chosen by a gender
  // switch, differs from it.
  ASSERT_GE(male.size(), 2u);
  Edit([&](CompositeModel& model) {
    model.User().Hero()->SetAvatar(static_cast<UserHeroAvatarTypeId>(male[1]));
  });
  Frame();
  Open();
  EXPECT_THAT(SelectedAvatars(), ElementsAre(male[1]));

  // One selection must reach four places: the gender id, the equipment's gender, the two gender
  // buttons and the portrait list, which is refilled for the new gender.
  tab->Female->OnSelect();
  EXPECT_EQ(tab->GenderId.Value(), 1);
  EXPECT_EQ(tab->Equipment->Gender.Value(), 1);
  EXPECT_TRUE(tab->Female->Selected.Value());
  EXPECT_FALSE(tab->Male->Selected.Value());
  EXPECT_EQ(ShownAvatars(), female);
  EXPECT_THAT(SelectedAvatars(), ElementsAre(female[0]));
  EXPECT_TRUE(HasChanges());

  // Going back to male does not undo the switch. The tab now selects male[0] while the hero still
  // has male[1], so there is a change to apply although the gender matches again.
  tab->Male->OnSelect();
  EXPECT_THAT(SelectedAvatars(), ElementsAre(male[0])) << "the first, not the stored one";
  EXPECT_TRUE(HasChanges());

  tab->Avatars.At(1)->Select();
  EXPECT_THAT(SelectedAvatars(), ElementsAre(male[1]));
  tab->ResetAppearance();
  EXPECT_FALSE(HasChanges()) << "the stored portrait and look again";
}

// The steps share one tab and build on each other. Notices add up over the whole test, while the
// list of sent commands is emptied by ClearSent before the later steps, so the expected counts
// follow different baselines.
TEST_F(HeroTabViewModelTest, ApplySendsOnlyWhatChangedAndTheNoticeFollowsTheFirstToFinish) {
  const auto male = AvatarsOf(UserHeroGender::Male);
  Open();
  const std::string stored = StoredHero().Name();

  // Nothing changed: nothing sent, nothing shown.
  tab->OnApply();
  Frame();
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_THAT(Notices(), IsEmpty());

  // Only the portrait.
  tab->Avatars.At(tab->Avatars.Count() - 1)->Select();
  tab->OnApply();
  Frame();
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_THAT(Sent()[0], ::testing::StartsWith("Hero.ChangeAppearance "));
  EXPECT_THAT(Sent()[0], ::testing::HasSubstr("\"a\":" + std::to_string(male.back())));
  tab->OnApply();  // while it runs: ignored
  Frame();
  EXPECT_EQ(Sent().size(), 1u);
  // Acceptance puts the portrait into the stored hero, so the tab and the model agree again and
  // HasChanges turns false.
  Answer(*appearances.back(), true);
  EXPECT_THAT(Notices(), ElementsAre("Settings saved"));
  EXPECT_EQ(static_cast<int32_t>(StoredHero().Avatar()), male.back());
  EXPECT_FALSE(HasChanges());

  // Name and look: the name goes first and the notice follows it, whatever the look's result.
  server.ClearSent();
  Type("Rowan");
  // Changes the look as well, so that Apply has two commands to send and their order can be seen.
  tab->Equipment->Hairstyle->Next();
  tab->OnApply();
  Frame();
  ASSERT_EQ(Sent().size(), 1u) << "the look waits for the name";
  EXPECT_EQ(Sent()[0], R"(Hero.ChangeName {"n":"Rowan"})");
  Answer(*names.back(), true);
  EXPECT_THAT(Notices(), ElementsAre("Settings saved", "Settings saved"));
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_THAT(Sent()[1], ::testing::StartsWith("Hero.ChangeAppearance "));
  // The look is refused after the notice has already been shown for the name. The count stays at
  // two, and the refusal is the first of the two error reports checked further down.
  Answer(*appearances.back(), false);
  EXPECT_EQ(Notices().size(), 2u);

  // A refused name: the stored name again, the waiting look cancelled, no notice, and the
  // button answers again.
  server.ClearSent();
  Type("Aldric");
  tab->Equipment->Hairstyle->Next();
  tab->OnApply();
  Frame();
  // The look had not been sent yet, so the refusal leaves a single command on record: the one for
  // "Aldric".
  Answer(*names.back(), false);
  EXPECT_EQ(tab->Name.Value(), "Rowan");
  EXPECT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Notices().size(), 2u);
  EXPECT_EQ(errors->Reports().size(), 2u) << "the look's and the name's refusals";
  // The hairstyle edit survived the refusal. The record grows from one to two with "Brenna", then
  // to three when the accepted name releases the look.
  Type("Brenna");
  tab->OnApply();
  Frame();
  EXPECT_EQ(Sent().size(), 2u);
  // Nothing is left running past the test: the name, then the look still edited.
  Answer(*names.back(), true);
  ASSERT_EQ(Sent().size(), 3u);
  Answer(*appearances.back(), true);
}

TEST_F(HeroTabViewModelTest, AnInvalidNameOnApplyAsksAndFallsBackWithoutSending) {
  Open();
  const std::string stored = StoredHero().Name();
  Type("Abcdefghijklmno");  // 15: the live check passes, Apply does not
  EXPECT_TRUE(tab->NameValid.Value());
  tab->OnApply();
  Frame();
  const auto alert = TopAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->Description, "Invalid name");
  EXPECT_EQ(alert->Buttons, DialogButton::Ok);
  // The test answers the alert and closes it before looking at the name; the Frame that follows
  // brings the stored name back.
  alert->Click(DialogButton::Ok);
  alert->Close();
  Frame();
  EXPECT_EQ(tab->Name.Value(), stored);
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_THAT(Notices(), IsEmpty());
}

TEST_F(HeroTabViewModelTest,
       AStoredPortraitOutsideTheListIsNoChangeAndAGenderWithoutPortraitsStays) {
  // The hero's avatar missing from its list: no cell selected, and the checks use the stored one.
  Edit([](CompositeModel& model) {
    // The id must be absent from the male portrait list, which is what leaves every cell
    // unselected.
    model.User().Hero()->SetAvatar(static_cast<UserHeroAvatarTypeId>(99));
  });
  Frame();
  // The changed static data is installed before Open, so the tab never sees a female portrait. Key
  // 1 is the female gender id.
  auto data = test::ServedStaticData();
  std::shared_ptr<UserHeroAppearances::Entry> female;
  ASSERT_TRUE(data->UserHero->Appearances->ByGender.TryGetValue(1, female));
  female->Avatars.clear();
  statics->Set(data);
  Open();
  EXPECT_THAT(SelectedAvatars(), IsEmpty());
  EXPECT_FALSE(HasChanges());
  // Only the name is edited here. If the unlisted portrait counted as a change, accepting the name
  // would be followed by an appearance command.
  Type("Rowan");
  tab->OnApply();
  Frame();
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_THAT(Sent()[0], ::testing::StartsWith("Hero.ChangeName ")) << "no appearance change";
  Answer(*names.back(), true);

  // The switch is refused as a whole: the gender id and the male portraits both stay, and a
  // warning in the log names the gender.
  tab->Female->OnSelect();
  EXPECT_EQ(tab->GenderId.Value(), 0) << "no portraits: the gender stays";
  EXPECT_EQ(ShownAvatars(), AvatarsOf(UserHeroGender::Male));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "No avatars for gender 1"));
}

TEST_F(HeroTabViewModelTest, ACommandFinishingAfterTheTabIsGoneShowsNothing) {
  Open();
  Type("Rowan");
  tab->OnApply();
  Frame();
  ASSERT_EQ(names.size(), 1u);
  // The weak pointer shows that the running command does not keep the tab alive: dropping the
  // test's own pointer is enough to destroy it.
  std::weak_ptr<HeroTabViewModel> weak = tab;
  tab->Disable();
  tab.reset();
  EXPECT_TRUE(weak.expired());
  // The answer arrives with no tab left to receive it. It must neither touch the destroyed object
  // nor show the saved notice.
  Answer(*names.back(), true);
  EXPECT_THAT(Notices(), IsEmpty());
}

}  // namespace
}  // namespace game
