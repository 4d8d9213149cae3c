// The hero select popup confirmed in the assembled client signed in to the stand-in: the name, the
// look and the counted choice on both sides, kept across a second sign-in.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "core/view_models/string_property.h"
#include "game/models/gameplay/modules/hero/user_hero_appearance.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/stats/stats_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/hero_select/hero_select_popup_navigation.h"
#include "game/view_models/modules/hero_select/hero_select_view_model.h"
#include "game/views/modules/hero_select/hero_select_popup.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

constexpr const char* kRoadsHeroName = "Rowena";

class HeroChoiceE2eTest : public SignedInWindowsFixture {
 protected:
  void ExpectAgreement(const std::string& after,
                       std::initializer_list<const char*> sections = {"ac", "in", "md", "st"}) {
    SCOPED_TRACE(after);
    // The stand-in keeps no time of the battle parameters' last change, and a stats member the
    // client does not read.
    for (const char* section : sections) {
      EXPECT_EQ(run.SectionDifference(section, {"ac.b.lp", "st.ps"}), "") << section;
    }
    EXPECT_EQ(run.SceneDifference(), "");
  }
};

TEST_F(HeroChoiceE2eTest, TheConfirmedHeroChoiceHoldsOnBothSidesAndIsCountedOnce) {
  const auto opened = Opened<HeroSelectPopup, HeroSelectViewModel>(
      std::make_shared<HeroSelectPopupNavigation>(), "CharacterSelectPopup");
  ASSERT_NE(opened.second, nullptr);
  HeroSelectViewModel& popup = *opened.second;

  // Typed in the name field: the view's write runs the live check.
  popup.Name.GetViewProperty()->Push(core::StringProperty::Text(std::string(kRoadsHeroName)));
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return popup.Name.Value() == core::StringProperty::Text(kRoadsHeroName); }));
  EXPECT_TRUE(popup.NameValid.Value());
  popup.Female->OnSelect();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return popup.GenderId.Value() == static_cast<int32_t>(UserHeroGender::Female); }));
  const int32_t hairstyle = popup.Equipment->Hairstyle->Selected.Value();
  popup.Equipment->Hairstyle->Next();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return popup.Equipment->Hairstyle->Selected.Value() != hairstyle; }));

  const size_t names = run.game.Requests("Hero.ChangeName").size();
  const size_t looks = run.game.Requests("Hero.ChangeAppearance").size();
  popup.SetHeroSettings();
  ASSERT_TRUE(run.RunFramesUntil([&] { return !opened.first->ActiveSelf(); }))
      << "the popup stayed open";
  EXPECT_EQ(run.game.Requests("Hero.ChangeName").size(), names + 1);
  EXPECT_EQ(run.game.Requests("Hero.ChangeAppearance").size(), looks + 1);

  const auto readHero = [&](std::string& name, UserHeroGender& gender, int32_t& changes) {
    run.ReadPlayer([&](const SpUserWrapper& user) {
      name = user.Hero()->Name();
      gender = user.Hero()->Gender();
      changes = user.Stats() ? user.Stats()->GenderChanges() : -1;
    });
  };
  std::string name;
  UserHeroGender gender = UserHeroGender::Male;
  int32_t changes = 0;
  readHero(name, gender, changes);
  EXPECT_EQ(name, kRoadsHeroName);
  EXPECT_EQ(gender, UserHeroGender::Female);
  // The client does not count the choice itself: its next state brings the server's count.
  ExpectAgreement("confirmed", {"ac", "in", "md"});
  // The whole state brings the stand-in's count without a new sign-in.
  ASSERT_TRUE(run.FullRefresh());
  readHero(name, gender, changes);
  EXPECT_EQ(changes, 1);
  ExpectAgreement("the whole state merged");

  // The next start reads the counted choice, so its loading road greets without the popup.
  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  readHero(name, gender, changes);
  EXPECT_EQ(name, kRoadsHeroName);
  EXPECT_EQ(gender, UserHeroGender::Female);
  EXPECT_EQ(changes, 1);
  ExpectAgreement("signed in again");
}

}  // namespace
}  // namespace game::test
