/*
 * Checks how the view model for an alliance's general information is filled from three sources:
 * the alliance loaded in the composite model, a visit's note with its data, and a search row. The
 * model-based tests keep one order: sign the player in, load the alliance, then fill the view
 * model inside an Edit. Each test fills again after changing its data and compares the shown
 * values, and several put a value in beforehand to prove that a fill writes it or leaves it alone.
 * The emblem view model is tested by itself, without the fixture's info object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "game/models/common/language.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/alliances/alliance_common_info_view_model.h"
#include "game/view_models/modules/alliances/alliance_logo_view_model.h"
#include "support/player_world.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

std::shared_ptr<AllianceMember> WolvesMember(int64_t userId, AllianceMemberRankId rank) {
  auto member = std::make_shared<AllianceMember>();
  member->UserId = userId;
  member->Rank = rank;
  return member;
}

// The alliance "Wolves" (77, "WLF"): a leader, two members and one invited player, closed to new
// members from level 12, speaking German, with emblem 4/5/6/7.
std::shared_ptr<AllianceGameData> WolvesData() {
  // The record holds neither the alliance's id nor its full name. LoadWolves passes both to the
  // wrapper, which lets the visit test pair the same data with a note for alliance 78.
  auto data = std::make_shared<AllianceGameData>();
  data->AppearanceData = std::make_shared<AllianceAppearanceData>();
  data->AppearanceData->ShortName = "WLF";
  data->AppearanceData->Description = "We hunt";
  data->AppearanceData->Language = "ru-RU";
  // The four values are positional: background shape 4, background colour 5, symbol 6, symbol
  // colour 7. The loaded-alliance test relies on this when it expects a symbol index of 6.
  data->AppearanceData->Logo = std::make_shared<AllianceLogo>(AllianceLogo{4, 5, 6, 7});
  data->MembershipData = std::make_shared<AllianceMembershipData>();
  data->MembershipData->Members = std::vector<std::shared_ptr<AllianceMember>>{
      WolvesMember(1, AllianceMemberRankId::Leader), WolvesMember(2, AllianceMemberRankId::Member),
      WolvesMember(3, AllianceMemberRankId::Member),
      WolvesMember(4, AllianceMemberRankId::Invited)};
  data->MembershipData->RequiredMemberLevel = 12;
  data->MembershipData->NewMembersEnabled = false;
  data->Missions = std::make_shared<AllianceMissionsData>();
  return data;
}

class AllianceCommonInfoTest : public test::GameplayViewModelTestApp {
 protected:
  // Signs the player in as a member of `playerAllianceId` (none: outside any alliance).
  void SignInWith(std::optional<int64_t> playerAllianceId) {
    // The alliance record is created even for a player outside any alliance, so that case is
    // tested with an empty id and not with a missing record.
    auto data = test::NewPlayerWorldData();
    data->AllianceData = std::make_shared<UserAllianceData>();
    data->AllianceData->AllianceId = playerAllianceId;
    // The rank is written only together with an id, so the signed-in data never holds one without
    // the other.
    if (playerAllianceId) data->AllianceData->RankId = AllianceMemberRankId::Member;
    SignIn(data);
    Frame();
  }

  // The caller keeps its pointer to the record. The deletion test writes DeletionTime into it
  // after loading and expects the next fill to see the time without a second load.
  void LoadWolves(const std::shared_ptr<AllianceGameData>& data) {
    Edit([&](CompositeModel& model) {
      model.SetAlliance(SpAllianceWrapper::Create(model, 77, "Wolves", 1, data, false));
    });
    Frame();
  }

  // Takes the id of the alliance to show, which may differ from both the loaded one and the
  // player's own. A test uses 78 while 77 is loaded.
  void FillFromModel(int64_t allianceId) {
    Edit([&](CompositeModel& model) { info->Set(model, allianceId); });
  }

  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    info = std::make_shared<AllianceCommonInfoViewModel>();
  }

  std::shared_ptr<AllianceCommonInfoViewModel> info;
};

TEST_F(AllianceCommonInfoTest, TheEmblemGetGivesBackTheEmblemSetAndTheSettersWriteOneLayerEach) {
  AllianceLogoViewModel logo;
  // The four values all differ, so a layer or colour that landed in the wrong field would fail a
  // comparison.
  logo.Set(
      AllianceLogo{.BackgroundType = 3, .BackgroundColor = 9, .LogoType = 41, .LogoColor = -1});
  EXPECT_EQ(logo.LogoBackIndex.Value(), 3);
  EXPECT_EQ(logo.LogoSymbolIndex.Value(), 41);
  EXPECT_EQ(logo.LogoBackColor.Value(), 9);
  EXPECT_EQ(logo.LogoSymbolColor.Value(), -1);
  AllianceLogo back = logo.Get();
  EXPECT_EQ(back.BackgroundType, 3);
  EXPECT_EQ(back.BackgroundColor, 9);
  EXPECT_EQ(back.LogoType, 41);
  EXPECT_EQ(back.LogoColor, -1);

  // The setters are called through the interface, with 10 to 13 as fresh values. Each must change
  // its own field, and Get must then return all four.
  ILogoSetter& setter = logo;
  setter.SetBackLogo(10);
  setter.SetSymbolLogo(11);
  setter.SetBackLogoColor(12);
  setter.SetSymbolColor(13);
  back = logo.Get();
  EXPECT_EQ(back.BackgroundType, 10);
  EXPECT_EQ(back.LogoType, 11);
  EXPECT_EQ(back.BackgroundColor, 12);
  EXPECT_EQ(back.LogoColor, 13);
}

TEST_F(AllianceCommonInfoTest, TheLoadedAllianceCountsMembersFromRankMemberAndNamesItsState) {
  SignInWith(77);
  // The player already belongs to 77 here, but the model holds no alliance yet. The fill must
  // leave the title unset rather than write an empty one.
  FillFromModel(77);
  EXPECT_EQ(info->Title.Value(), std::nullopt) << "no loaded alliance: nothing changes";

  LoadWolves(WolvesData());
  FillFromModel(77);
  EXPECT_EQ(info->Title.Value(), "Wolves");
  EXPECT_EQ(info->TitleShort.Value(), "WLF");
  EXPECT_EQ(info->Description.Value(), "We hunt");
  EXPECT_EQ(info->Members.Value(), 3) << "the invited player is not counted";
  EXPECT_EQ(info->MinLevel.Value(), 12);
  EXPECT_EQ(info->Status.Value(), static_cast<int32_t>(AllianceStatus::Close));
  // Mine follows from the player's own id 77 being the id that was filled.
  EXPECT_EQ(info->State.Value(), static_cast<int32_t>(AllianceInfoState::Mine));
  EXPECT_EQ(info->SelectedLanguage->Id(),
            static_cast<int32_t>(LanguageExtensions::ToLanguage("ru-RU")));
  EXPECT_EQ(info->Logo->LogoSymbolIndex.Value(), 6);

  // The same player and the same loaded alliance give Alien as soon as the requested id is not the
  // player's.
  FillFromModel(78);
  EXPECT_EQ(info->State.Value(), static_cast<int32_t>(AllianceInfoState::Alien));
}

TEST_F(AllianceCommonInfoTest, DeletedOnlyWithAKnownDeletionTime) {
  // Signing in outside the alliance makes Alien the expected state until the deletion time is
  // known.
  SignInWith(std::nullopt);
  auto data = WolvesData();
  data->DeletionInProgress = true;
  LoadWolves(data);
  FillFromModel(77);
  EXPECT_EQ(info->State.Value(), static_cast<int32_t>(AllianceInfoState::Alien))
      << "outside the alliance, deletion without a time";

  // One minute after the sign-in time. The flag has been set since before loading, so the added
  // time alone turns the state from Alien to Deleted.
  data->DeletionTime = base::DateTime::FromUnixTimeMilliseconds(test::kPlayerWorldSignIn + 60'000);
  FillFromModel(77);
  EXPECT_EQ(info->State.Value(), static_cast<int32_t>(AllianceInfoState::Deleted));
}

TEST_F(AllianceCommonInfoTest, AVisitTakesNamesFromTheNoteAndTheRestFromTheData) {
  auto note = std::make_shared<AllianceNote>();
  note->Id = 78;
  note->Name = "Ravens";
  note->ShortName = "RVN";
  note->MembersCount = 9;
  note->Logo = std::make_shared<AllianceLogo>(AllianceLogo{1, 2, 3, 4});
  // Starts from Mine so that the Alien expected below proves the visit writes the state.
  info->State.Set(static_cast<int32_t>(AllianceInfoState::Mine));
  info->Set(AllianceInfoSettableData{.AllianceNote = note, .AllianceData = WolvesData()});
  EXPECT_EQ(info->Title.Value(), "Ravens");
  EXPECT_EQ(info->TitleShort.Value(), "RVN");
  EXPECT_EQ(info->Members.Value(), 9) << "the note's count, not the data's members";
  EXPECT_EQ(info->Description.Value(), "We hunt");
  EXPECT_EQ(info->MinLevel.Value(), 12);
  EXPECT_EQ(info->Status.Value(), static_cast<int32_t>(AllianceStatus::Close));
  EXPECT_EQ(info->State.Value(), static_cast<int32_t>(AllianceInfoState::Alien));
  // The note's emblem starts with 1 and the data's with 4, so a 1 here means the note's emblem was
  // used.
  EXPECT_EQ(info->Logo->LogoBackIndex.Value(), 1);
}

TEST_F(AllianceCommonInfoTest, ASearchRowKeepsTheLanguageWhenGivenNoneAndTouchesNoState) {
  // Description and state get values first, because a search row carries neither and must leave
  // both as they are.
  info->Description.Set("kept");
  info->State.Set(static_cast<int32_t>(AllianceInfoState::Deleted));
  AllianceCommonInfoViewModel::SimpleSettableData row;
  row.AllianceNote.Name = "Birchwood";
  row.AllianceNote.ShortName = "BRW";
  row.AllianceNote.MembersCount = 2;
  row.Language = "es-ES";
  row.MinLevelRequired = 5;
  info->Set(row);
  const int32_t spanish = static_cast<int32_t>(LanguageExtensions::ToLanguage("es-ES"));
  EXPECT_EQ(info->SelectedLanguage->Id(), spanish);
  EXPECT_EQ(info->Title.Value(), "Birchwood");
  EXPECT_EQ(info->Members.Value(), 2);
  EXPECT_EQ(info->MinLevel.Value(), 5);
  EXPECT_EQ(info->Description.Value(), "kept");
  EXPECT_EQ(info->State.Value(), static_cast<int32_t>(AllianceInfoState::Deleted));

  // Only the language changes between the three fills of this row, so any difference in the shown
  // language comes from it.
  row.Language.clear();
  info->Set(row);
  EXPECT_EQ(info->SelectedLanguage->Id(), spanish) << "an empty language keeps the one shown";

  // An unknown code is not treated like an empty one: it replaces the shown Spanish with None.
  row.Language = "xx";
  info->Set(row);
  EXPECT_EQ(info->SelectedLanguage->Id(), static_cast<int32_t>(Language::None));
}

}  // namespace
}  // namespace game
