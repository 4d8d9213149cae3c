// The hero's records: the wire form, the merge from the server, the hash, the static rows and the
// appearance lists, the damage notification's ids.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/damage_caused_notification.h"
#include "game/models/gameplay/modules/hero/hero_settings.h"
#include "game/models/gameplay/modules/hero/player_die_notification.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/modules_user.h"

namespace game {
namespace {

// Checks that the hero's records read from JSON, merge and hash as the game expects, and that the
// static section, the settings and the damage notification hold what they were given. Most hero
// tests start from this one server text: they parse a fresh copy, then edit it or merge it into
// the hero held by the fixture. The merge and hash tests belong together, since the fields a merge
// leaves alone are the same ones the hash ignores. The tests at the end need no user and build
// their objects directly.
constexpr const char* kServerHero =
    R"({"g":1,"a":1003,"k":2,"h":1004,"o":3,"t":5,"q":4,"n":"Vera","xp":120.5,"lv":2,"s":1,)"
    R"("w":[7,9],"b":{"hp":0,"id":1},"th":11,"sa":12,"cu":3.5,"dy":1,"rt":2,"rd":1000,"ab":1})";

// Each call parses a new record, so a test can change its copy without affecting another.
std::shared_ptr<UserHeroData> ReadHero(const std::string& text) {
  return json::FromJsonStr<std::shared_ptr<UserHeroData>>(text);
}

class HeroRecordsTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  HeroRecordsTest() {
    // Every look here differs from the one in the server's text, as do the gender, the name and
    // the automatic-battle switch. After a merge, each value therefore tells which side it came
    // from. This hero is also alive, while the server's is dead.
    data->HeroData = ReadHero(R"({"g":0,"a":2,"k":1,"h":3,"o":1,"t":1,"q":2,"n":"Old","ab":0,)"
                              R"("b":{"hp":50,"id":0}})");
    // The player's in-game notifications are on.
    data->GameSettingsData = json::FromJsonStr<std::shared_ptr<UserGameSettingsData>>(R"({"i":1})");
  }
  // A derived destructor's body runs before the base classes are destroyed, so the user is
  // disposed while the bed's other members still exist.
  ~HeroRecordsTest() override { user->Dispose(); }

  // The kinds of the notifications waiting, oldest first, taken out of the queue.
  std::vector<std::string> Notifications() {
    // The loop ends when Dequeue returns null. Because the queue is then empty, a second call
    // reports only what was added since the first.
    std::vector<std::string> kinds;
    while (auto notification = user->Notifications()->Dequeue()) {
      kinds.push_back(
          std::dynamic_pointer_cast<const PlayerDieNotification>(notification) ? "die" : "other");
    }
    return kinds;
  }
};

TEST_F(HeroRecordsTest, TheRecordReadsAndWritesEveryMemberUnderItsKey) {
  // The numbers are the enum values themselves: "a":1003 reads as FemaleAvatar3 and "h":1004 as
  // FemaleHaircut4. Flags are written as 0 or 1.
  const auto hero = ReadHero(kServerHero);
  EXPECT_EQ(hero->Gender, UserHeroGender::Female);
  EXPECT_EQ(hero->Avatar, UserHeroAvatarTypeId::FemaleAvatar3);
  EXPECT_EQ(hero->Skin, UserHeroSkin::Skin2);
  EXPECT_EQ(hero->Haircut, UserHeroHaircut::FemaleHaircut4);
  EXPECT_EQ(hero->HaircutColor, UserHeroHaircutColor::Color3);
  EXPECT_EQ(hero->Tattoo, UserHeroTattoo::Tattoo5);
  EXPECT_EQ(hero->TattooColor, UserHeroTattooColor::Color4);
  EXPECT_EQ(hero->Name, "Vera");
  EXPECT_EQ(hero->Level, 2);
  EXPECT_TRUE(hero->IsSneaking);
  EXPECT_EQ(hero->WatchedBySceneObjects, (std::vector<int32_t>{7, 9}));
  EXPECT_TRUE(hero->BattleParameters->IsDead);
  EXPECT_EQ(hero->Curse, 3.5);
  EXPECT_TRUE(hero->IsDying);
  EXPECT_EQ(hero->PaidRevivalsCount, 2);
  EXPECT_EQ(hero->PaidRevivalsRefreshTime, base::DateTime::FromUnixTimeMilliseconds(1000));
  EXPECT_TRUE(hero->IsAutoBattleEnabled);

  // Writing, reading and writing again must give the same text, which fails if a member is written
  // under a key that it is not read from. A member missing from the output would be missing from
  // both texts, so the hashes are compared as well, for the state they cover.
  const auto again = ReadHero(json::ToJsonStr(*hero));
  EXPECT_EQ(json::ToJsonStr(*again), json::ToJsonStr(*hero));
  EXPECT_EQ(again->CalcHash(), hero->CalcHash());
}

TEST_F(HeroRecordsTest, AMergeTakesTheServersHeroButKeepsTheLooksChosenHere) {
  auto incoming = ReadHero(kServerHero);
  // Taken before the merge, so the later comparison does not depend on what Update leaves in the
  // incoming record.
  const auto parameters = incoming->BattleParameters;
  // A reference to the record the user already holds: the merge has to change this object in
  // place, and the checks below read it again.
  UserHeroData& held = *data->HeroData;

  held.Update(*user, *incoming);

  EXPECT_EQ(held.Name, "Vera");
  EXPECT_EQ(held.Gender, UserHeroGender::Female) << "the gender follows the server";
  EXPECT_EQ(held.Experience, 120.5);
  EXPECT_EQ(held.Level, 2);
  EXPECT_EQ(held.BattleParameters, parameters);
  // Thirst comes from "th" and hunger from "sa"; the neighbouring values 11 and 12 would expose a
  // swap of the two.
  EXPECT_EQ(held.Thirst, 11);
  EXPECT_EQ(held.Hunger, 12);
  EXPECT_EQ(held.Curse, 3.5);
  EXPECT_TRUE(held.IsSneaking);
  EXPECT_EQ(held.WatchedBySceneObjects, (std::vector<int32_t>{7, 9}));
  EXPECT_EQ(held.PaidRevivalsCount, 2);
  EXPECT_EQ(held.PaidRevivalsRefreshTime, base::DateTime::FromUnixTimeMilliseconds(1000));
  EXPECT_TRUE(held.IsDying);
  // The looks and the automatic-battle switch stay as chosen on this device.
  EXPECT_EQ(held.Avatar, UserHeroAvatarTypeId::MaleAvatar2);
  EXPECT_EQ(held.Skin, UserHeroSkin::Skin1);
  EXPECT_EQ(held.Haircut, UserHeroHaircut::MaleHaircut3);
  EXPECT_EQ(held.HaircutColor, UserHeroHaircutColor::Color1);
  EXPECT_EQ(held.Tattoo, UserHeroTattoo::Tattoo1);
  EXPECT_EQ(held.TattooColor, UserHeroTattooColor::Color2);
  EXPECT_FALSE(held.IsAutoBattleEnabled);
  // The server's hero died here: its notification first, then the hero's event.
  EXPECT_EQ(events->Recorded(),
            (std::vector<std::string>{"GameNotificationWrapper.OnChanged(IGameplayModelReadonly)",
                                      "UserHeroWrapper.OnChanged(IGameplayModelReadonly)"}));
}

// Only the step from alive to dead counts. A hero already dead here, one that stays alive and one
// the server has revived bring no notification.
TEST_F(HeroRecordsTest, TheDeathNotificationComesOnlyWhenTheServersHeroDiedHere) {
  struct Case {
    bool heldDead;
    bool incomingDead;
    size_t notifications;
  };
  for (const Case& c :
       {Case{false, true, 1}, Case{true, true, 0}, Case{false, false, 0}, Case{true, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.heldDead) + " " + std::to_string(c.incomingDead));
    // Set again on each pass, because the merge of the pass before has replaced the held
    // parameters: after the first case the held hero is dead.
    data->HeroData->BattleParameters->IsDead = c.heldDead;
    auto incoming = ReadHero(kServerHero);
    // The server's text describes a dead hero, so the cases with a living one depend on this line.
    incoming->BattleParameters->IsDead = c.incomingDead;
    data->HeroData->Update(*user, *incoming);
    // Emptying the queue on every pass keeps the first case's notification out of the later
    // counts.
    const auto kinds = Notifications();
    EXPECT_EQ(kinds.size(), c.notifications);
    if (!kinds.empty()) {
      EXPECT_EQ(kinds.front(), "die");
    }
  }
}

TEST_F(HeroRecordsTest, TheHashCoversTheSharedStateButNotTheLooks) {
  const auto base = ReadHero(kServerHero);
  const int32_t hash = base->CalcHash();
  using Edit = void (*)(UserHeroData&);
  // Each edit changes one member to something other than its value in the server's text; a new
  // edit has to do the same, or the hash would rightly stay equal. The push_back needs the list to
  // be present, which "w":[7,9] ensures.
  const std::vector<std::pair<const char*, Edit>> covered = {
      {"Name", [](UserHeroData& h) { h.Name = "Other"; }},
      {"Gender", [](UserHeroData& h) { h.Gender = UserHeroGender::Male; }},
      {"Experience", [](UserHeroData& h) { h.Experience += 1; }},
      {"Level", [](UserHeroData& h) { h.Level += 1; }},
      {"Thirst", [](UserHeroData& h) { h.Thirst += 1; }},
      {"Hunger", [](UserHeroData& h) { h.Hunger += 1; }},
      {"Curse", [](UserHeroData& h) { h.Curse += 1; }},
      {"BattleParameters", [](UserHeroData& h) { h.BattleParameters->Health += 1; }},
      {"IsSneaking", [](UserHeroData& h) { h.IsSneaking = false; }},
      {"WatchedBySceneObjects", [](UserHeroData& h) { h.WatchedBySceneObjects->push_back(3); }},
      {"PaidRevivalsCount", [](UserHeroData& h) { h.PaidRevivalsCount += 1; }},
      {"PaidRevivalsRefreshTime", [](UserHeroData& h) { h.PaidRevivalsRefreshTime.reset(); }},
      {"IsDying", [](UserHeroData& h) { h.IsDying = false; }},
  };
  for (const auto& [name, edit] : covered) {
    // A fresh copy for each edit, so that a difference in the hash comes from that edit alone.
    auto hero = ReadHero(kServerHero);
    edit(*hero);
    EXPECT_NE(hero->CalcHash(), hash) << name;
  }
  // These seven are the members Update keeps from the device. If one of them entered the hash, a
  // look chosen here and not taken from the server would make two otherwise equal heroes hash
  // differently.
  const std::vector<std::pair<const char*, Edit>> left = {
      {"Avatar", [](UserHeroData& h) { h.Avatar = UserHeroAvatarTypeId::None; }},
      {"Skin", [](UserHeroData& h) { h.Skin = UserHeroSkin::Skin0; }},
      {"Haircut", [](UserHeroData& h) { h.Haircut = UserHeroHaircut::None; }},
      {"HaircutColor", [](UserHeroData& h) { h.HaircutColor = UserHeroHaircutColor::Color0; }},
      {"Tattoo", [](UserHeroData& h) { h.Tattoo = UserHeroTattoo::None; }},
      {"TattooColor", [](UserHeroData& h) { h.TattooColor = UserHeroTattooColor::Color0; }},
      {"IsAutoBattleEnabled", [](UserHeroData& h) { h.IsAutoBattleEnabled = false; }},
  };
  for (const auto& [name, edit] : left) {
    auto hero = ReadHero(kServerHero);
    edit(*hero);
    EXPECT_EQ(hero->CalcHash(), hash) << name;
  }
}

TEST(StaticUserHeroDataTest, TheSectionReadsItsRowsAppearancesAndPrices) {
  // The same letter means different things at different depths: "u" inside "p" is the curse per
  // hit, while "u" beside it is the row's maximum hunger. The second row gives only its
  // experience.
  const auto section = json::FromJsonStr<StaticUserHeroData>(
      R"({"li":[{"e":100,"p":{"h":40,"u":2},"u":90,"t":80,"m":50,"r":10,"d":2,"y":3,"c":1.5},)"
      R"({"e":300}],"ap":{"d":{"1":{"g":1,"a":[1001,1002],"s":[0],"h":[1001],"c":[2],)"
      R"("t":[0,3],"o":[1]}}},"v":12,"b":15,"a":120,"i":4,"rl":{"2":{"b":10,"i":5,"m":12}},)"
      R"("rp":{"b":30,"i":0,"m":0},"h":0.5,"p":2})");
  ASSERT_TRUE(section);
  // Levels count from 1 while the rows count from 0, so level 1 is row 0. With two rows, levels 0
  // and 3 fall outside and give null instead of throwing.
  ASSERT_EQ(section->GetLevel(1), section->LevelInfos.at(0));
  EXPECT_EQ(section->GetLevel(0), nullptr);
  EXPECT_EQ(section->GetLevel(3), nullptr);
  const UserHeroLevelInfo& first = *section->GetLevel(1);
  EXPECT_EQ(first.BattleParameters->MaxHealth, 40);
  EXPECT_EQ(first.BattleParameters->CursePerHit, 2);
  EXPECT_EQ(first.MaxHunger, 90);
  EXPECT_EQ(first.MaxThirst, 80);
  EXPECT_EQ(first.MaxCurse, 10);
  EXPECT_EQ(first.CollectSeconds, 1.5);
  EXPECT_EQ(section->Visibility, 12);
  EXPECT_EQ(section->AttackVisibility, 15);
  EXPECT_EQ(section->VisibleAngle, 120);
  EXPECT_EQ(section->TimeDyingSeconds, 4);
  // The JSON key "2" is a string, but the prices are looked up by number.
  EXPECT_EQ(section->RevivalPrices[2]->MaxIncrease, 12);
  EXPECT_EQ(section->PvpSceneRevivalPrice->Base, 30);
  EXPECT_EQ(section->ResourcesGatheringHungerCost, 0.5);
  EXPECT_EQ(section->BaseThirstCost, 2);

  // The entry is found by gender, and the type of the enum passed to Defined selects the list to
  // search. Skin0 is therefore looked up in "s" and Color1 in "c" or "o", depending on which
  // colour enum it belongs to: it is missing from the first and present in the second.
  const auto& female = section->Appearances->Of(UserHeroGender::Female);
  EXPECT_TRUE(female.Defined(UserHeroAvatarTypeId::FemaleAvatar2));
  EXPECT_FALSE(female.Defined(UserHeroAvatarTypeId::MaleAvatar2));
  EXPECT_TRUE(female.Defined(UserHeroSkin::Skin0));
  EXPECT_TRUE(female.Defined(UserHeroHaircut::FemaleHaircut1));
  EXPECT_FALSE(female.Defined(UserHeroHaircutColor::Color1));
  EXPECT_TRUE(female.Defined(UserHeroTattoo::Tattoo3));
  EXPECT_TRUE(female.Defined(UserHeroTattooColor::Color1));
  // The section has an entry for gender 1 only. Asking for another gender throws, so a caller
  // never receives an empty set of lists.
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { (void)section->Appearances->Of(UserHeroGender::Male); }),
            "Appearances for 'Male' were not found.");
}

TEST(HeroSettingsTest, TheSwitchesReadUnderTheirKeys) {
  // One switch is on and the other off, so exchanged keys would fail both checks.
  const auto settings = json::FromJsonStr<HeroSettings>(R"({"h":1,"c":0})");
  EXPECT_TRUE(settings->HungerRestoreFixEnabled);
  EXPECT_FALSE(settings->OfflineHealthNormalizationEnabled);
}

TEST(DamageCausedNotificationTest, TheNotificationHoldsTheObjectsIds) {
  SceneObject target;
  target.Id = 12;
  SceneObject owner;
  owner.Id = 4;
  // Damage without an owner, as from starvation, reports owner id 0.
  const DamageCausedNotification starving(target, 2.5, /*missed=*/false, /*critical=*/false);
  EXPECT_EQ(starving.OwnerId(), 0);
  EXPECT_EQ(starving.TargetId(), 12);
  EXPECT_EQ(starving.Damage(), 2.5);
  // The target comes before the owner in the arguments. Both have the same type, so the compiler
  // would accept them swapped; the different ids 12 and 4 catch that.
  const DamageCausedNotification hit(target, owner, 7, /*missed=*/true, /*critical=*/true);
  EXPECT_EQ(hit.OwnerId(), 4);
  EXPECT_EQ(hit.TargetId(), 12);
  EXPECT_TRUE(hit.Missed());
  EXPECT_TRUE(hit.Critical());
}

}  // namespace
}  // namespace game
