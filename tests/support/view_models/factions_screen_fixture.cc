/*
 * Signs a player in on faction data parsed from JSON, then lets a test change that data while the
 * screens run. The changing methods share one shape: they write the raw user data inside Edit,
 * enqueue OnChanged on the wrapper over it, and run a Frame once Edit has returned. Times are set
 * relative to the model's normalization time. SetUp has to run first, since it makes the factions
 * and quests data the other methods dereference and stores the sector id for the quest givers.
 */
#include "support/view_models/factions_screen_fixture.h"

#include <string>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/player_world.h"
#include "support/served_static_data.h"

namespace game::test {
namespace {

// In a reward row "p" is the reputation needed, "f" the title, "s" the stars and "i" the rewards:
// "p":30 with "f":102 and "r":12 is the Defenders' step to Defender2 with chest 12. Ids 60, 900
// and 12 are defined in the same text because the rows and the achievement's levels name them.
constexpr const char* kFactionsStatics =
    R"({"d":{"i":[{"i":60,"n":{"c":"coins"},"r":{"r":{"g":1}}}]},"i":{"i":[{"i":900,"n":{"c":"axe"}}]},)"
    R"("ru":{"i":[{"i":12,"n":{"c":"c12"}}]},)"
    R"("aq":{"a":[{"i":9901,"g":550027,"f":{"f":3}},{"i":9902,"g":550027}]},)"
    R"("fc":{"a":[)"
    R"({"i":1,"r":[{"p":10,"f":101,"s":1,"i":[{"c":5,"b":60}]},{"p":20,"f":101,"s":2,"i":[{"c":2,"b":60}]},)"
    R"({"p":30,"f":102,"s":1,"i":[{"c":1,"r":12}]}]},)"
    R"({"i":2,"r":[{"p":1000,"f":2,"s":1,"i":[{"c":1,"b":60}]},{"p":1500,"f":2,"s":2,"i":[{"c":2,"b":60}]},)"
    R"({"p":2000,"f":2,"s":3,"i":[{"c":3,"b":60}]},{"p":3000,"f":3,"s":1,"i":[{"c":1,"r":12}]},)"
    R"({"p":5000,"f":10,"s":1,"i":[{"c":5,"b":60}]},{"p":5500,"f":10,"s":2,"i":[{"c":6,"b":60}]}]},)"
    R"({"i":3,"r":[{"p":10,"f":201,"s":1,"i":[{"c":1,"b":60}]}]}],)"
    R"("c":{"a":[{"i":1001,"f":1,"l":[{"c":{"i":900,"c":5}},{"c":{"i":900,"c":10}},{"c":{"i":900,"c":20}}]}]}}})";

// The Wizards' 1700 lies between their steps at 1500 and 2000, which agrees with two stars; the
// 1500 claimed covers both steps reached so far.
constexpr const char* kPlayerFactions =
    R"({"a":[{"t":1,"i":101,"s":1,"r":0,"c":0,"a":[{"t":1001,"l":0,"m":0,"c":{"c":0}}]},)"
    R"({"t":2,"i":2,"s":2,"r":1700,"c":1500,"a":[]},{"t":3,"i":201,"s":1,"r":0,"c":0,"a":[]}],)"
    R"("r":{"n":0,"i":true}})";

}  // namespace

void FactionsScreenFixture::SetUp() {
  SocialScreensFixture::SetUp();
  // Set before SignIn, so the player is signed in on the factions' own static data.
  statics->Set(ReadStaticData(kFactionsStatics));
  auto data = NewPlayerWorldData();
  data->Factions = std::make_shared<UserFactionsData>(
      *json::FromJsonStr<UserFactionsData>(std::string(kPlayerFactions)));
  // Empty rather than null: AddQuest and DropQuests reach its list without a check.
  data->AdventureQuests = std::make_shared<UserAdventureQuestsData>();
  sectorId = data->SceneData->SectorScene->Id;
  SignIn(data);
  ConnectCluster();
  Frame();
  // The commands' checks read the clock as the normalization time.
  clock->SetUtcNow(Now());
  // Comes after SignIn because it edits the signed-in player's factions.
  NextEventIn(3600, true);
}

void FactionsScreenFixture::TearDown() {
  // The forms shut down before the base fixture takes its own set-up apart, the reverse of SetUp's
  // order.
  forms->Shutdown();
  SocialScreensFixture::TearDown();
}

base::DateTime FactionsScreenFixture::Now() {
  base::DateTime now;
  Edit([&](CompositeModel& model) { now = model.User().Normalization()->Time(); });
  return now;
}

// The values are stored as given, without a check against the static steps, so a test can also
// build a standing the rows would not produce, such as three stars at 1000 reputation.
void FactionsScreenFixture::Stand(FactionType type, FactionTitle title, int32_t stars,
                                  int32_t reputation, int32_t claimed) {
  Edit([&](CompositeModel& model) {
    for (const auto& faction : *model.User().Data()->Factions->All) {
      if (faction->Type != type) continue;
      faction->Title = title;
      faction->Stars = stars;
      faction->Reputation = reputation;
      faction->ClaimedReputation = claimed;
    }
    // Raised on this one faction's wrapper, whereas NextEventIn raises the event of the factions
    // as a whole.
    model.User().Factions()->Required(type).OnChanged.Enqueue();
  });
  Frame();
}

void FactionsScreenFixture::NextEventIn(int64_t seconds, bool first) {
  Edit([&](CompositeModel& model) {
    auto& factions = *model.User().Data()->Factions;
    factions.NextEventWillAppearAt =
        model.User().Normalization()->Time() + base::TimeSpan::FromSeconds(seconds);
    // Revision number 0 marks the time before the first event; 1 stands for a later one.
    factions.Revision->Number = first ? 0 : 1;
    model.User().Factions()->OnChanged.Enqueue();
  });
  Frame();
}

void FactionsScreenFixture::AddQuest(int32_t id, int32_t type, std::optional<int64_t> closesIn) {
  Edit([&](CompositeModel& model) {
    auto quest = std::make_shared<AdventureQuest>();
    quest->Id = id;
    quest->TypeId = type;
    quest->Giver = std::make_shared<AdventureQuest::QuestGiver>();
    quest->Giver->Id = kGiverId;
    quest->Giver->SceneId = sectorId;
    // Tests presence, not value: 0 sets a closing time equal to the normalization time, while
    // nullopt leaves WillBeClosedAt as constructed.
    if (closesIn) {
      quest->WillBeClosedAt =
          model.User().Normalization()->Time() + base::TimeSpan::FromSeconds(*closesIn);
    }
    // Ids are not compared, so adding the same id twice leaves two quests in the list.
    model.User().Data()->AdventureQuests->All.push_back(quest);
    model.User().AdventureQuests()->OnChanged.Enqueue();
  });
  Frame();
}

void FactionsScreenFixture::DropQuests() {
  Edit([](CompositeModel& model) {
    // Clears the list but keeps the data object, so AddQuest still works afterwards.
    model.User().Data()->AdventureQuests->All.clear();
    model.User().AdventureQuests()->OnChanged.Enqueue();
  });
  Frame();
}

}  // namespace game::test
