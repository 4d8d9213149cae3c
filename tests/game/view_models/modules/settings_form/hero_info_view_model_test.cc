/*
 * Follows the hero header of the settings form from sign-in to display: name, level, avatar,
 * ratings places and alliance. SetUp signs in an alliance member and enables the view model, so
 * each test starts from an already refreshed header. Tests then change the model with Edit and run
 * a Frame before reading the properties. Ratings queries are counted from the orders recorded by
 * the network factory, which tells a plain refresh from a new enable.
 */
#include "game/view_models/modules/settings_form/hero_info_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/player_world.h"
#include "support/recording_network_cmd_factory.h"
#include "support/view_models/sector_cmd_fixture.h"

namespace game {
namespace {

// The signed-in member and the note added later share this id, which is how the note is matched to
// the player.
constexpr int64_t kAllianceId = 501;

class HeroInfoViewModelTest : public test::SectorCmdFixture {
 protected:
  // The order matters: the alliance id must be in the data before SignIn, and the level text must
  // be registered before Enable, so that the first refresh can already format it as "Level" and a
  // number.
  void SetUp() override {
    SectorCmdFixture::SetUp();
    // A member of an alliance whose note the model may or may not hold yet.
    auto data = test::NewPlayerWorldData();
    if (!data->AllianceData) data->AllianceData = std::make_shared<UserAllianceData>();
    data->AllianceData->AllianceId = kAllianceId;
    SignIn(data);
    Frame();
    localization->texts[std::string(HeroInfoViewModel::LevelKey)] = "Level {0}";
    info = std::make_shared<HeroInfoViewModel>();
    info->Enable();
    Frame();
  }
  void TearDown() override {
    info->Disable();
    SectorCmdFixture::TearDown();
  }

  // Counts over everything the factory has recorded, so the result is a running total. Tests
  // expect 1 and then 2, not one for each step.
  size_t RatingQueries() const {
    size_t count = 0;
    for (const auto& order : factory->Orders()) {
      if (order.tag.find("GetUserRatings") != std::string::npos) ++count;
    }
    return count;
  }

  std::shared_ptr<HeroInfoViewModel> info;
};

TEST_F(HeroInfoViewModelTest, ShowsTheHeroAndFollowsItsChangesWithOneRatingsQueryAnEnable) {
  int64_t userId = 0;
  {
    // Expected values are read from the model itself, so the test does not depend on the new
    // player's defaults. The block ends the read before the Edit below.
    const auto guard = Read();
    const auto& hero = *guard.Model()->User().Hero();
    userId = guard.Model()->User().Id();
    EXPECT_EQ(info->HeroName.Value(), hero.Name());
    EXPECT_EQ(info->Level.Value(), "Level " + std::to_string(hero.Level()));
    EXPECT_EQ(info->AvatarIconIndex.Value(), static_cast<int32_t>(hero.Avatar()));
  }
  EXPECT_EQ(info->RatingsPlaces->UserId.Value(), userId);
  EXPECT_EQ(RatingQueries(), 1u);

  // A merged hero record raises the hero's change.
  Edit([](CompositeModel& model) {
    model.User().Hero()->SetName("Rowan");
    // Enqueue only queues the signal; the Frame after the Edit delivers it, and the header then
    // picks up the new name.
    model.User().Hero()->OnChanged().Enqueue();
  });
  Frame();
  EXPECT_EQ(info->HeroName.Value(), "Rowan");
  EXPECT_EQ(RatingQueries(), 1u) << "a refresh asks no more";

  info->Disable();
  info->Enable();
  Frame();
  EXPECT_EQ(RatingQueries(), 2u) << "each enable asks once";
}

TEST_F(HeroInfoViewModelTest, TheAllianceShowsFromItsNoteAndAMissingNoteClearsOnlyTheAbbreviation) {
  EXPECT_EQ(info->AllianceAbbr.Value(), "") << "no note yet";
  Edit([](CompositeModel& model) {
    auto note = std::make_shared<AllianceNote>();
    note->Id = kAllianceId;
    note->Name = "Riverfolk";
    note->ShortName = "RVF";
    note->Logo = std::make_shared<AllianceLogo>();
    note->Logo->BackgroundType = 3;
    model.AllianceNotes().Update(note);
  });
  // The test asks for the refresh itself after changing the notes, and the next Frame carries it
  // out.
  info->MarkAsDirty();
  Frame();
  EXPECT_EQ(info->AllianceName.Value(), "Riverfolk");
  EXPECT_EQ(info->AllianceAbbr.Value(), "RVF");
  EXPECT_EQ(info->UserAllianceLogo->LogoBackIndex.Value(), 3);

  // The player still has the alliance id here, but no note answers to it. The abbreviation is
  // emptied while the name and logo keep what the earlier note gave them.
  Edit([](CompositeModel& model) { model.AllianceNotes().Clear(); });
  info->MarkAsDirty();
  Frame();
  EXPECT_EQ(info->AllianceAbbr.Value(), "");
  EXPECT_EQ(info->AllianceName.Value(), "Riverfolk") << "kept";
  EXPECT_EQ(info->UserAllianceLogo->LogoBackIndex.Value(), 3) << "kept";
}

}  // namespace
}  // namespace game
