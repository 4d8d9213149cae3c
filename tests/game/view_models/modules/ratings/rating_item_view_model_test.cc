/*
 * Checks how one row of a rating list turns a record into the values a view shows. The fixture
 * signs in a player with hero data, stores a note for a second player and for that player's
 * alliance, and enables one row that the test refills. Fill() passes the record to Set() under a
 * read guard, and the row looks up the name, level, avatar and alliance by the user id. A null
 * record clears the row, though some values outlive the clearing.
 */
#include "game/view_models/modules/ratings/rating_item_view_model.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

constexpr int64_t kRowPlayer = 7;  // the signed-in player of the fixture
constexpr int64_t kAsh = 20;
constexpr int64_t kStranger = 21;  // no note held

class RatingItemViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    localization->texts = {
        {"l10n:ratings-form/list-item/level#label", "lvl {0}"},
        {"l10n:ratings-form/list-item/not-in-rating-place#label", ">{0}"},
        {"l10n:ratings-form/title-item/take-place-in-row-count#label", "{0} in a row"},
        {"l10n:ratings-form/title/1-place?type=wood#label", "wood champion"},
        {"l10n:ratings-form/title/2-place?type=killinganimals#label", "second hunter"},
        {"l10n:ratings-form/title/junior?type=killinganimals#label", "young hunter"},
    };
    // The signed-in player gets hero data but no user note, so a row showing "Pine" proves that
    // the hero was the source.
    auto data = std::make_shared<UserGameData>();
    data->HeroData = std::make_shared<UserHeroData>();
    data->HeroData->Name = "Pine";
    data->HeroData->Level = 6;
    data->HeroData->Avatar = static_cast<UserHeroAvatarTypeId>(4);
    SignIn(data);
    Edit([](CompositeModel& model) {
      auto ash = std::make_shared<UserNote>();
      ash->Id = kAsh;
      ash->Name = "Ash";
      ash->Level = 12;
      ash->AvatarTypeId = static_cast<UserHeroAvatarTypeId>(3);
      // Matches the Id of the alliance note below; through this link Ash's row finds the short
      // name BRW and the logo symbol 9.
      ash->AllianceId = 77;
      model.UserNotes().Update(ash);
      auto birchwood = std::make_shared<AllianceNote>();
      birchwood->Id = 77;
      birchwood->ShortName = "BRW";
      birchwood->Logo = std::make_shared<AllianceLogo>();
      birchwood->Logo->LogoType = 9;
      model.AllianceNotes().Update(birchwood);
    });
    Frame();
    row = std::make_shared<RatingItemViewModel>();
    row->Enable();
  }
  void TearDown() override {
    // Undoes the Enable() of SetUp while the base fixture is still standing, so it comes before
    // the base TearDown.
    row->Disable();
    GameplayViewModelTestApp::TearDown();
  }

  void Fill(const RatingItemSettableData* record) {
    // The guard is a local, so the model stays readable for the whole Set() call. The cast picks
    // the read-only guard interface of the models object.
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    row->Set(guard, record);
  }
  void Fill(const RatingItemSettableData& record) { Fill(&record); }

  // Fields not named here keep their defaults; a test that needs points, prizes or the junior flag
  // sets them on the returned copy.
  static RatingItemSettableData Record(int64_t userId, int32_t number,
                                       RatingType type = RatingType::UserWood) {
    RatingItemSettableData record;
    record.UserId = userId;
    record.Number = number;
    record.RatingType = type;
    return record;
  }

  core::test::ScopedService<IStaticDataService> staticsSlot{std::make_shared<StaticDataService>()};
  std::shared_ptr<RatingItemViewModel> row;
};

TEST_F(RatingItemViewModelTest, APlaceShowsItsNumberUpToTheLastRatedPlace) {
  struct Case {
    int32_t number;
    std::string shown;
  };
  // 1000 is the last place shown as it is; 1001 and the largest int32, which the top loader gives
  // a player without held ratings, both read ">1000". Number keeps the raw value.
  for (const Case& c : {Case{1, "1"}, Case{1000, "1000"}, Case{1001, ">1000"},
                        Case{std::numeric_limits<int32_t>::max(), ">1000"}}) {
    Fill(Record(kAsh, c.number));
    EXPECT_EQ(row->NumberString.Value(), c.shown) << c.number;
    EXPECT_EQ(row->Number.Value(), c.number);
  }
}

TEST_F(RatingItemViewModelTest, TheTitleNamesThePlaceOrTheJuniorsByTheActivity) {
  struct Case {
    int32_t number;
    bool junior;
    RatingType type;
    std::optional<std::string> title;
  };
  // A place with a title wins over the junior flag: place 2 with the flag gives "second hunter",
  // and place 0 with it gives "young hunter". Place 4 has no title and yields an empty string, not
  // nullopt.
  const std::vector<Case> cases{
      {1, false, RatingType::UserWood, "wood champion"},
      {2, true, RatingType::UserKillingAnimals, "second hunter"},
      {0, true, RatingType::UserKillingAnimals, "young hunter"},
      {4, false, RatingType::UserWood, ""},
  };
  for (const Case& c : cases) {
    RatingItemSettableData record = Record(kAsh, c.number, c.type);
    record.IsNewbie = c.junior;
    Fill(record);
    EXPECT_EQ(row->Title.Value(), c.title) << c.number;
    EXPECT_EQ(row->IsNewbie.Value(), c.junior);
    EXPECT_EQ(row->RatingType.Value(), static_cast<int32_t>(c.type));
  }
}

TEST_F(RatingItemViewModelTest, ThePlayerComesFromItsNoteTheHeroOrNothing) {
  Fill(Record(kAsh, 2));
  EXPECT_EQ(row->Name.Value(), "Ash");
  EXPECT_EQ(row->Level.Value(), "lvl 12");
  EXPECT_EQ(row->AvatarId.Value(), 3);
  EXPECT_EQ(row->AllianceShortName.Value(), "BRW");
  EXPECT_EQ(row->UserAllianceLogo->LogoSymbolIndex.Value(), 9);
  EXPECT_FALSE(row->IsCurrentUser.Value());

  // The same row is refilled, so Ash's values must be overwritten; with no alliance the short name
  // goes from BRW back to empty.
  Fill(Record(kRowPlayer, 12));
  EXPECT_EQ(row->Name.Value(), "Pine");
  EXPECT_EQ(row->Level.Value(), "lvl 6");
  EXPECT_EQ(row->AvatarId.Value(), 4);
  EXPECT_EQ(row->AllianceShortName.Value(), "") << "no alliance loaded";
  EXPECT_TRUE(row->IsCurrentUser.Value());
  EXPECT_EQ(row->UserId, kRowPlayer);

  Fill(Record(kStranger, 5));
  EXPECT_EQ(row->Name.Value(), "");
  // Without a note the level falls back to 0 but still passes through the label format, unlike the
  // bare "0" of a cleared row.
  EXPECT_EQ(row->Level.Value(), "lvl 0");
  EXPECT_EQ(row->AvatarId.Value(), 0);
  EXPECT_EQ(row->UserAllianceLogo->LogoSymbolIndex.Value(), 9) << "the emblem is kept";
}

TEST_F(RatingItemViewModelTest, PointsStreaksAndPrizes) {
  RatingItemSettableData record = Record(kAsh, 1);
  // 5 * 2^32 has all its low 32 bits zero, so a plain narrowing would show 0 points; the row caps
  // the value at 2147483647 instead.
  record.PointCount = int64_t{5} << 32;
  record.TakePlaceCount = 3;
  record.Prize = static_cast<InventoryItemTypeId>(40);
  record.PrizeCount = 2;
  record.IsNewRecord = true;
  Fill(record);
  EXPECT_EQ(row->PointsCount.Value(), std::numeric_limits<int32_t>::max())
      << "points past the 32-bit range stay positive";
  EXPECT_EQ(row->TimesInRow.Value(), "3 in a row");
  EXPECT_EQ(row->IconIndex->TypeId.Value(), 40);
  EXPECT_EQ(row->Count.Value(), 2);
  EXPECT_TRUE(row->IsNewRecord.Value());
  EXPECT_EQ(row->PrizeType(), static_cast<InventoryItemTypeId>(40));
  EXPECT_FALSE(row->Tooltip.Value().Header.empty());

  record.PointCount = 11;
  // A single win is no streak: 3 gives "3 in a row", 1 gives an empty text, which also replaces
  // the one from the previous fill.
  record.TakePlaceCount = 1;
  Fill(record);
  EXPECT_EQ(row->PointsCount.Value(), 11);
  EXPECT_EQ(row->TimesInRow.Value(), "");
}

TEST_F(RatingItemViewModelTest, ClearingKeepsTheTextsAViewStillShowsAndDropsTheRest) {
  RatingItemSettableData record = Record(kAsh, 1);
  record.PointCount = 90;
  record.IsNewbie = true;
  Fill(record);
  // Clearing is uneven: Number drops to 0 while NumberString still says "1", and the emblem keeps
  // symbol 9. Name and Title become nullopt, but the alliance name becomes an empty string.
  Fill(nullptr);
  EXPECT_EQ(row->Number.Value(), 0);
  EXPECT_EQ(row->NumberString.Value(), "1");
  EXPECT_EQ(row->Name.Value(), std::nullopt);
  EXPECT_EQ(row->Level.Value(), "0");
  EXPECT_EQ(row->Title.Value(), std::nullopt);
  EXPECT_EQ(row->PointsCount.Value(), 0);
  EXPECT_FALSE(row->IsNewbie.Value());
  EXPECT_EQ(row->AllianceShortName.Value(), "");
  EXPECT_EQ(row->UserAllianceLogo->LogoSymbolIndex.Value(), 9);
  EXPECT_EQ(row->UserId, 0);
}

TEST_F(RatingItemViewModelTest, TheVisibilityActionRunsOnAChangeFromTheViewUntilTheNextSet) {
  Fill(Record(kAsh, 1));
  std::vector<bool> seen;
  // Registered after Fill(), since Set() discards the action.
  row->IfVisibilityChanged(
      [&seen](RatingItemViewModel& item) { seen.push_back(item.IsVisible.Value()); });
  EXPECT_TRUE(row->IsVisible.Value());
  // Pull() stands for a change coming from the view. The row is already visible, so this first
  // call is not recorded, and the two after it give {false, true}.
  row->IsVisible.Pull(true);  // the same value: no change
  row->IsVisible.Pull(false);
  row->IsVisible.Pull(true);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));

  Fill(Record(kAsh, 2));
  row->IsVisible.Pull(false);
  EXPECT_EQ(seen.size(), 2u) << "a Set drops the action";
}

}  // namespace
}  // namespace game
