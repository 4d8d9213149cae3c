// The repair skills: the skill records, the repair formulas, experience with its level-ups, and
// the two repair commands, applied at once, confirmed with the skills' experience or undone.

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/scenes/hand_hash.h"
#include "game/models/gameplay/modules/skills/commands/repair_item_with_resources_cmd.h"
#include "game/models/gameplay/modules/skills/commands/repair_item_with_toolbox_cmd.h"
#include "game/models/gameplay/modules/skills/repair_skill_info.h"
#include "game/models/gameplay/modules/skills/skill_level_upped_notification.h"
#include "game/models/gameplay/modules/skills/skill_type.h"
#include "game/models/gameplay/modules/skills/skill_type_id_extensions.h"
#include "game/models/gameplay/modules/skills/sp_skills_wrapper.h"
#include "game/models/gameplay/modules/skills/static_skills_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "skills_fixture.h"
#include "support/fake_network_cmd.h"

namespace game {
namespace {

using RepairNetworkCmd =
    core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily>, FamilyCmdOutput<UserCmdFamily>>;

// The error text of a call, "code message", or "none".
template <class F>
std::string SkillsFailureOf(F&& call) {
  // The LogicException handler stands first because only it can add the code. An expected text
  // that starts with a number therefore also pins the exception type, and one without a number,
  // such as that of a duplicate skill id, came from some other std::exception.
  try {
    call();
  } catch (const core::LogicException& e) {
    return std::to_string(e.Code()) + " " + e.what();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "none";
}

// Adds the command plumbing to the skills' fixture. A test calls Capture, executes a command,
// looks at what has changed already, and then ends the request with Confirm or Reject. A command
// that was refused is read through Failure instead.
class SkillsTest : public test::SkillsFixture {
 protected:
  SpSkillsWrapper& SkillsModule() { return *user->Skills(); }
  std::shared_ptr<InventoryItem> Item(const std::string& json) {
    return json::FromJsonStr<std::shared_ptr<InventoryItem>>(json);
  }
  // The reference points into a row of the current static data, so fetch it again after the tables
  // are replaced.
  const RepairSkillInfo& RepairOf(SkillTypeId id) { return *AsType(id, *staticData)->RepairInfo; }
  // The level-up notifications queued, with the type and id of the skill they carry.
  std::vector<std::string> LevelUps() {
    std::vector<std::string> seen;
    // Reading empties the queue: a second call returns only what was queued since, and
    // notifications of other kinds are taken out and dropped.
    while (auto notification = user->Notifications()->Dequeue()) {
      if (const auto up =
              std::dynamic_pointer_cast<const SkillLevelUppedNotification>(notification)) {
        seen.push_back(json::ToJsonStr(*up->Skill()));
      }
    }
    return seen;
  }

  // Returns a slot that stays null until a command asks the factory for its network command, which
  // is why callers test both the slot and its input. Call it before Execute. A further call
  // replaces the slot, so a reference from an earlier call must not be used after it.
  std::shared_ptr<RepairNetworkCmd>& Capture() {
    // The slot lives on the heap and is shared by the factory's callback and `_captured`, so the
    // returned reference outlives this function.
    auto network = std::make_shared<std::shared_ptr<RepairNetworkCmd>>();
    _captured = network;
    factory->answerWith = [network](const NetworkCmdOrder& order) {
      *network = std::make_shared<RepairNetworkCmd>(
          order.CmdAs<FamilyCmdInput<UserCmdFamily>, FamilyCmdOutput<UserCmdFamily>>());
      (*network)->startOnExecute = true;
      return *network;
    };
    return *network;
  }
  // Delivers a successful result and then the end of the request.
  static void Confirm(RepairNetworkCmd& network) {
    UserResponseDto<> reply;
    reply.UserRevision = 5;
    network.Ok(std::make_shared<FamilyCmdOutput<UserCmdFamily>>(reply));
    network.Finished();
  }
  // Ends the request with an error the command did not cause itself, so that it has to undo what
  // it applied on Execute.
  static void Reject(RepairNetworkCmd& network) {
    network.Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
    network.Finished();
  }
  // The one failure reported since the last call, "code message".
  std::string Failure() {
    const auto reports = errorService->Reports();
    // The exchange stores the new total and yields the old one: with 2 reports seen before and 3
    // now, `added` is 1.
    const size_t added = reports.size() - std::exchange(_reported, reports.size());
    // None or several reports come back as a count, so a silent refusal or a double report shows
    // up as a mismatch with the expected message.
    if (added != 1) return "failures: " + std::to_string(added);
    return SkillsFailureOf([&] { std::rethrow_exception(reports.back().exception); });
  }
  double Crystals() const { return data->AccountData->Resources->Crystals; }

 private:
  std::shared_ptr<void> _captured;
  size_t _reported = 0;
};

TEST_F(SkillsTest, TheRecordsTravelUnderTheirKeysAndAMergeTakesTheServersList) {
  const std::string wire = R"({"n":4,"s":[{"i":3,"t":2,"e":12.5}]})";
  UserSkillsData received = *json::FromJsonStr<UserSkillsData>(wire);
  EXPECT_EQ(json::ToJsonStr(received), wire);
  // The merge replaces the id counter along with the list, as the received ids belong to that
  // counter. It raises no model events.
  data->SkillsData->Update(*user, received);
  EXPECT_EQ(data->SkillsData->NextId, 4);
  EXPECT_EQ(Skills(), R"([{"i":3,"t":2,"e":12.5}])");
  EXPECT_TRUE(modelEvents->Recorded().empty());

  const Skill& skill = *data->SkillsData->Skills.at(0);
  // The hash folds id, type and experience in this order; a different order or a new member
  // changes it.
  EXPECT_EQ(static_cast<uint32_t>(skill.CalcHash()),
            test::Fold({test::OfInt(3), test::OfInt(2), test::OfDouble(12.5)}));
  EXPECT_EQ(ToString(SkillTypeId::NMWeaponRepair10), "NMWeaponRepair10");
  // A value without a name is printed as its number instead of failing.
  EXPECT_EQ(ToString(static_cast<SkillTypeId>(150)), "150");
}

TEST_F(SkillsTest, TheLevelChainCountsFromOneAndKnowsItsOwnLevels) {
  const auto second = AsType(SkillTypeId::ArmorRepair2, *staticData);
  // The level is the number of rows from this one back to the start of its chain: type 3 goes to 2
  // and then 1, which makes 3.
  EXPECT_EQ(AsType(SkillTypeId::ArmorRepair1, *staticData)->Level(*staticData), 1);
  EXPECT_EQ(AsType(SkillTypeId::ArmorRepair3, *staticData)->Level(*staticData), 3);
  // Membership is searched in both directions from the row, and a row also belongs to its own
  // chain.
  EXPECT_TRUE(second->IsLevelOf(SkillTypeId::ArmorRepair1, *staticData));
  EXPECT_TRUE(second->IsLevelOf(SkillTypeId::ArmorRepair3, *staticData));
  EXPECT_TRUE(second->IsLevelOf(SkillTypeId::ArmorRepair2, *staticData));
  EXPECT_FALSE(second->IsLevelOf(SkillTypeId::NMWeaponRepair1, *staticData));
  EXPECT_EQ(SkillsFailureOf([&] { RequiredType(SkillTypeId::MWeaponRepair1, *staticData); }),
            "0 Skill type 'MWeaponRepair1' was not found.");

  // A chain that comes back, or links to a row that is missing, ends there.
  SetSkillsStatic("");
  auto statics = std::make_shared<StaticData>(*staticData->Data());
  // This closes the armour chain into a ring: 1 goes back to 3, 3 to 2 and 2 to 1. Counting from 3
  // passes 3, 2 and 1 and stops when 3 comes up again, so the level stays 3.
  statics->Skills->All.at(0)->PreviousId = SkillTypeId::ArmorRepair3;
  // The weapon row now points back to a type that has no row, so the count ends at the row itself
  // and gives level 1.
  statics->Skills->All.at(3)->PreviousId = SkillTypeId::MWeaponRepair5;
  statics->BuildCaches();
  staticData->Set(statics);
  EXPECT_EQ(AsType(SkillTypeId::ArmorRepair3, *staticData)->Level(*staticData), 3);
  EXPECT_EQ(AsType(SkillTypeId::NMWeaponRepair1, *staticData)->Level(*staticData), 1);
  // The type looked for is not in the ring, so the search has to notice the repeat to end at all.
  EXPECT_FALSE(AsType(SkillTypeId::ArmorRepair1, *staticData)
                   ->IsLevelOf(SkillTypeId::NMWeaponRepair1, *staticData));
}

TEST_F(SkillsTest, TheRepairFormulasFollowTheItemTheLevelAndTheRepairEffect) {
  const RepairSkillInfo& first = RepairOf(SkillTypeId::ArmorRepair1);
  const RepairSkillInfo& second = RepairOf(SkillTypeId::ArmorRepair2);
  const auto cap = Item(R"({"i":1,"t":9001,"e":{"s":10}})");
  const auto worn = Item(R"({"i":1,"t":9001,"e":{}})");
  const auto axe = Item(R"({"i":1,"t":9003,"e":{"s":38}})");

  // The parameter follows the item and not the skill: the armour skill reads armour 2 from the cap
  // and attack 5 from the axe.
  EXPECT_DOUBLE_EQ(first.Parameter(*cap, *staticData), 2);
  EXPECT_DOUBLE_EQ(first.Parameter(*axe, *staticData), 5);
  // The whole missing durability comes back at every level.
  EXPECT_DOUBLE_EQ(first.Power(*cap, *staticData), 40);
  // Power is missing durability x parameter x the level's multiplier, and Durability divides it
  // back. The cap lacks 20, so level 1 needs 20 x 2 x 1 = 40 and level 2 needs 20 x 2 x 1.5 = 60,
  // and both restore 20.
  EXPECT_EQ(first.Durability(*cap, 40, *staticData), 20);
  EXPECT_DOUBLE_EQ(second.Power(*cap, *staticData), 60);
  EXPECT_EQ(second.Durability(*cap, 60, *staticData), 20);
  // An absent durability counts as 0.
  EXPECT_DOUBLE_EQ(first.Power(*worn, *staticData), 60);
  // The axe has 38 of 40, so 2 missing x attack 5 gives 10.
  EXPECT_DOUBLE_EQ(first.Power(*axe, *staticData), 10);

  // The bonus is looked up by the item's level in its own chain: 9001 is level 0 and 9002, which
  // follows it, is level 1. A level without an entry is an error, not a bonus of 0.
  EXPECT_DOUBLE_EQ(first.Bonus(*cap, *staticData), 2);
  EXPECT_DOUBLE_EQ(first.Bonus(*Item(R"({"i":1,"t":9002})"), *staticData), 3);
  EXPECT_EQ(SkillsFailureOf([&] { first.Bonus(5); }), "0 Bonus for level '5' was not found.");
  const auto toolbox = Item(R"({"i":2,"t":9010,"x":{"p":3}})");
  // A toolbox gives at most bonus x its power, and no more than the 40 the item needs. Without a
  // toolbox the whole need is returned.
  EXPECT_DOUBLE_EQ(first.Power(*model, *cap, toolbox.get(), *staticData), 6);  // 2 x 3
  EXPECT_DOUBLE_EQ(first.Power(*model, *cap, nullptr, *staticData), 40);

  // 0.5 crystals a unit, at least 3.
  EXPECT_DOUBLE_EQ(first.Price(*model, 40, *staticData).Crystals, 20);
  // 0.5 x 2 is only 1, so the minimum of 3 applies.
  EXPECT_DOUBLE_EQ(first.Price(*model, 2, *staticData).Crystals, 3);
  EXPECT_DOUBLE_EQ(first.Price(*model, 41, *staticData).Crystals, 21);  // 20.5 rounds up
  SetRepairEffect(1);
  // The effect enters as a divisor of 1 + multiplier, so 20 becomes 20 / 2 = 10.
  EXPECT_DOUBLE_EQ(first.Price(*model, 40, *staticData).Crystals, 10);
  // The minimum is applied after the division: 1 / 2 is raised to 3, and the effect cannot push
  // the price below it.
  EXPECT_DOUBLE_EQ(first.Price(*model, 2, *staticData).Crystals, 3);
  EXPECT_DOUBLE_EQ(first.Power(*model, *cap, toolbox.get(), *staticData), 12);  // 2 x 2 x 3

  // Three different failures: a type with no parameters at all, one whose parameters are neither
  // armour nor weapon, and one without a row.
  EXPECT_EQ(SkillsFailureOf([&] { first.Parameter(*Item(R"({"i":1,"t":9010})"), *staticData); }),
            "0 '9010' doesn't have parameters.");
  EXPECT_EQ(SkillsFailureOf([&] { first.Parameter(*Item(R"({"i":1,"t":9006})"), *staticData); }),
            "0 Parameters of '9006' couldn't be processed.");
  EXPECT_EQ(SkillsFailureOf([&] { first.Parameter(*Item(R"({"i":1,"t":9999})"), *staticData); }),
            "0 Item type '9999' was not found.");
}

TEST_F(SkillsTest, ExperienceFillsLevelsUpgradesWithNewIdsAndNotifiesOnce) {
  struct Case {
    const char* name;
    const char* skills;  // the player's skills before
    double experience;
    const char* after;
    const char* levelUps;  // the records the notifications carry, joined
    double heroExperience;
  };
  // The levels complete at 100, 200 and 300. In the second case 80 + 150 = 230 fills level 1 and
  // carries 130 over. In the third, 300 pays for 100 + 200 and uses up the ids 3 and 4, yet only
  // the final record is notified. The last level stores nothing: in the fifth case 190 + 40 leaves
  // 30 after the 200, and it goes to the hero while the skill stays at 0.
  const Case cases[] = {
      {"within a level", R"([{"i":1,"t":1,"e":10}])", 50, R"([{"i":1,"t":1,"e":60}])", "", 0},
      {"one level up, the rest in the next", R"([{"i":1,"t":1,"e":80}])", 150,
       R"([{"i":3,"t":2,"e":130}])", R"({"i":3,"t":2,"e":130})", 0},
      {"two levels at once", R"([{"i":1,"t":1,"e":0}])", 300, R"([{"i":4,"t":3,"e":0}])",
       R"({"i":4,"t":3,"e":0})", 0},
      {"the last level gives it all to the hero", R"([{"i":1,"t":3,"e":20}])", 40,
       R"([{"i":1,"t":3,"e":20}])", "", 40},
      {"completing the last but one level, the rest to the hero", R"([{"i":1,"t":2,"e":190}])", 40,
       R"([{"i":3,"t":3,"e":0}])", R"({"i":3,"t":3,"e":0})", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data->SkillsData = json::FromJsonStr<std::shared_ptr<UserSkillsData>>(
        std::string(R"({"n":3,"s":)") + c.skills + "}");
    // The cases share one fixture, so the hero's share is reset to keep each expectation
    // independent of the previous case.
    data->HeroData->Experience = 0;
    modelEvents->Deliver();
    SkillsModule().Gain(data->SkillsData->Skills.at(0), c.experience);
    EXPECT_EQ(Skills(), c.after);
    std::string ups;
    for (const std::string& up : LevelUps()) ups += up;
    EXPECT_EQ(ups, c.levelUps);
    EXPECT_DOUBLE_EQ(data->HeroData->Experience, c.heroExperience);
    EXPECT_FALSE(modelEvents->Recorded().empty());
  }
}

TEST_F(SkillsTest, AChainThatComesBackEndsWhereItRepeats) {
  // Levels 1 and 2 of no experience linking to each other: the gain moves up once and the rest
  // goes to the hero.
  auto statics = std::make_shared<StaticData>(*staticData->Data());
  // Levels that cost nothing leave the gain at 10 however often they are passed, so only the check
  // for a repeated level can end the climb.
  statics->Skills->All.at(0)->Experience = 0;
  statics->Skills->All.at(1)->Experience = 0;
  statics->Skills->All.at(1)->NextId = SkillTypeId::ArmorRepair1;
  statics->BuildCaches();
  staticData->Set(statics);
  SkillsModule().Gain(data->SkillsData->Skills.at(0), 10);
  // The upgraded skill is a new record with id 3 at the end of the list, and the record with id 1
  // is gone.
  EXPECT_EQ(Skills(), R"([{"i":2,"t":101,"e":0},{"i":3,"t":2,"e":0}])");
  EXPECT_DOUBLE_EQ(data->HeroData->Experience, 10);
}

TEST_F(SkillsTest, AScrollTrainsEverySkillOfItsChainAndTheLookupsNameWhatIsMissing) {
  data->SkillsData = json::FromJsonStr<std::shared_ptr<UserSkillsData>>(
      R"({"n":4,"s":[{"i":1,"t":1,"e":0},{"i":2,"t":101,"e":0},{"i":3,"t":2,"e":10}]})");
  // The player does not own this level, but the type names the chain. The two armour skills each
  // get the full 30, not a share of it, and the weapon skill gets nothing.
  SkillsModule().Gain(SkillTypeId::ArmorRepair3, 30);
  EXPECT_EQ(Skills(), R"([{"i":1,"t":1,"e":30},{"i":2,"t":101,"e":0},{"i":3,"t":2,"e":40}])");

  EXPECT_EQ(SkillsModule().Repairing(InventoryItemCategory::NMWeapon)->Id, 2);
  EXPECT_EQ(SkillsModule().Required(SkillTypeId::ArmorRepair2)->Id, 3);
  EXPECT_EQ(SkillsFailureOf([&] { SkillsModule().Repairing(InventoryItemCategory::MWeapon); }),
            "0 Skill to repair 'MWeapon' was not found.");
  // Required takes either an id or a type, and the message says which of the two was not found.
  EXPECT_EQ(SkillsFailureOf([&] { SkillsModule().Required(7); }),
            "0 Skill with id '7' was not found.");
  EXPECT_EQ(SkillsFailureOf([&] { SkillsModule().Required(SkillTypeId::MWeaponRepair1); }),
            "0 Skill of type 'MWeaponRepair1' was not found.");

  // A counter behind the list would overwrite a skill: refused before any change.
  data->SkillsData->NextId = 2;
  // Id 2 is already taken by the weapon skill. Add has to check before it advances the counter or
  // touches the list, as the two checks below confirm.
  EXPECT_EQ(SkillsFailureOf([&] { SkillsModule().Add(std::make_shared<Skill>()); }),
            "The skills already hold a skill with id 2.");
  EXPECT_EQ(data->SkillsData->NextId, 2);
  EXPECT_EQ(data->SkillsData->Skills.size(), 3u);
}

TEST_F(SkillsTest, APaidRepairRestoresTheWholeDurabilityForCrystalsAndTrainsOnConfirmation) {
  auto& network = Capture();
  std::make_shared<RepairItemWithResourcesCmd>()->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Skills.RepairItemWithResources");
  // The price is taken on Execute, before the answer: power 40 x 0.5 = 20 crystals.
  EXPECT_DOUBLE_EQ(Crystals(), 80);
  // The repaired cap returns as a new item with id 3, taken from the storage's counter, which
  // moves on to 4. It lies in Repair slot 2 at full durability, while its old slot and record are
  // gone and the toolbox is untouched.
  EXPECT_EQ(Workshop(), R"({"i":1,"y":8,"x":4,"t":[{"i":1,"m":2},{"i":2,"m":3}],)"
                        R"("s":{"3":{"i":3,"t":9001,"s":{"c":1},"e":{"s":30},"f":0},)"
                        R"("2":{"i":2,"t":9010,"s":{"c":1},"x":{"p":3},"f":0}}})");
  EXPECT_EQ(Skills(), R"([{"i":1,"t":1,"e":0},{"i":2,"t":101,"e":0}])");  // not yet

  Confirm(*network);
  // round(2 x 40 / 1.1) = 73 for the armour skill; the weapon skill gains nothing.
  EXPECT_EQ(Skills(), R"([{"i":1,"t":1,"e":73},{"i":2,"t":101,"e":0}])");
}

TEST_F(SkillsTest, ARejectedRepairPutsEverythingBack) {
  // The fixture is not reset between the passes, so the toolbox pass starts from whatever the
  // undone paid repair left behind.
  for (const bool withToolbox : {false, true}) {
    SCOPED_TRACE(withToolbox ? "toolbox" : "paid");
    const int32_t before = user->CalcHash();
    const std::string workshop = Workshop();
    auto& network = Capture();
    if (withToolbox) {
      std::make_shared<RepairItemWithToolboxCmd>()->Execute();
    } else {
      std::make_shared<RepairItemWithResourcesCmd>()->Execute();
    }
    ASSERT_TRUE(network && network->input);
    // Without this check the comparison after the rejection would also pass for a command that had
    // changed nothing.
    EXPECT_NE(Workshop(), workshop);
    Reject(*network);
    EXPECT_EQ(Workshop(), workshop);
    EXPECT_DOUBLE_EQ(Crystals(), 100);
    // The hash of the whole user catches leftovers that the separate checks do not look at.
    EXPECT_EQ(user->CalcHash(), before);
    EXPECT_EQ(Skills(), R"([{"i":1,"t":1,"e":0},{"i":2,"t":101,"e":0}])");
  }
}

TEST_F(SkillsTest, AToolboxCapsThePowerWearsAndGoesBelowOnePower) {
  auto& network = Capture();
  std::make_shared<RepairItemWithToolboxCmd>()->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Skills.RepairItemWithToolbox");
  // Power 3 x bonus 2 = 6 of the 40: 3 durability; the toolbox loses round(6 / 2) = 3.
  EXPECT_EQ(Workshop(), R"({"i":1,"y":8,"x":4,"t":[{"i":2,"m":3}],)"
                        R"("s":{"3":{"i":3,"t":9001,"s":{"c":1},"e":{"s":13},"f":0}}})");
  EXPECT_DOUBLE_EQ(Crystals(), 100);
  Confirm(*network);
  // round(2 x 6 / 1.1) = 11.
  EXPECT_EQ(Skills(), R"([{"i":1,"t":1,"e":11},{"i":2,"t":101,"e":0}])");
}

TEST_F(SkillsTest, TheToolboxFixDividesTheWearByTheAdjustedBonus) {
  struct Case {
    bool fix;
    int32_t toolboxLeft;
  };
  // A repair effect of 0.5 and a toolbox of power 30: power min(40, 2 x 1.5 x 30) = 40; the wear
  // is 40 / 2 = 20 without the fix, round(40 / 3) = 13 with it.
  for (const Case c : {Case{false, 10}, Case{true, 17}}) {
    SCOPED_TRACE(c.fix ? "fix" : "no fix");
    // The previous pass moved the cap and wore the toolbox, so each pass starts from a fresh
    // workshop.
    data->InventoryData =
        json::FromJsonStr<std::shared_ptr<UserInventoryData>>(test::kSkillsWorkshop);
    // With this much power the missing durability is the limit, not the toolbox: 2 x 1.5 x 30 = 90
    // is above the 40 needed. The two settings then differ only in the wear.
    data->InventoryData->Inventory->Storages[1]->Items[2]->ToolboxInfo->Power = 30;
    SetRepairEffect(0.5);
    SetSkillsSettings(true, c.fix);
    auto& network = Capture();
    std::make_shared<RepairItemWithToolboxCmd>()->Execute();
    ASSERT_TRUE(network && network->input);
    EXPECT_EQ(data->InventoryData->Inventory->Storages[1]->Items[2]->ToolboxInfo->Power,
              c.toolboxLeft);
    Confirm(*network);
  }
}

TEST_F(SkillsTest, RepairsAreRefusedBeforeAnyChange) {
  struct Case {
    const char* name;
    bool withToolbox;
    // A plain function pointer is enough because the lambdas capture nothing; they reach the state
    // through the two arguments.
    void (*prepare)(test::SkillsFixture&, UserGameData&);
    const char* failure;  // its start
  };
  // Each case breaks one condition of a repair that would otherwise succeed. The crystals case is
  // the tightest: 19 is one short of the price of 20. The effect of -1 makes the price divisor 1 +
  // (-1) = 0.
  const Case cases[] = {
      {"skills disabled", false,
       [](test::SkillsFixture& f, UserGameData&) { f.SetSkillsSettings(false, false); },
       "6 Skills are disabled."},
      {"no building on the sector", true,
       [](test::SkillsFixture& f, UserGameData&) { f.SetSkillsStatic(R"(,"r":700001)"); },
       "0 Cannot repair: '700001' must be built on sector."},
      {"no workshop", false,
       [](test::SkillsFixture&, UserGameData& d) {
         // The storage is still there, but it is looked up by type, so a changed type is enough to
         // hide it.
         d.InventoryData->Inventory->Storages[1]->TypeId = StorageTypeId::Pockets;
       },
       "0 Storage of type 'Workshop' was not found."},
      {"no toolbox", true,
       [](test::SkillsFixture&, UserGameData& d) {
         // The last slot is the Toolbox one. Its item stays in the storage, which shows that the
         // toolbox is found through the slot.
         d.InventoryData->Inventory->Storages[1]->Slots.pop_back();
       },
       "0 Item at slot of type 'Toolbox' was not found."},
      {"no category, paid", false,
       [](test::SkillsFixture&, UserGameData& d) {
         // The ring has no category. The paid repair and the toolbox repair refuse it with
         // different texts, hence a case for each.
         d.InventoryData->Inventory->Storages[1]->Items[1]->TypeId =
             static_cast<InventoryItemTypeId>(9004);
       },
       "0 Cannot repair: '9004' does not have a category."},
      {"no category, toolbox", true,
       [](test::SkillsFixture&, UserGameData& d) {
         d.InventoryData->Inventory->Storages[1]->Items[1]->TypeId =
             static_cast<InventoryItemTypeId>(9004);
       },
       "0 '9004' does not have a category."},
      {"no skill of the category", false,
       [](test::SkillsFixture&, UserGameData& d) {
         d.SkillsData->Skills.erase(d.SkillsData->Skills.begin());
       },
       "0 Skill to repair 'Armor' was not found."},
      {"the repair slots taken", false,
       [](test::SkillsFixture&, UserGameData& d) {
         auto& storage = *d.InventoryData->Inventory->Storages[1];
         // Both Repair slots have to be filled for the refusal. The new slots only name item 2,
         // and that is enough to count as occupied.
         for (const int32_t index : {2, 3}) {
           auto slot = std::make_shared<InventorySlot>();
           slot->Index = index;
           slot->ItemId = 2;
           storage.Slots.push_back(slot);
         }
       },
       "0 Cannot repair: 'Repair' slot is occupied."},
      {"too few crystals", false,
       [](test::SkillsFixture&, UserGameData& d) { d.AccountData->Resources->Crystals = 19; },
       "5 User doesn't have enough resources."},
      {"a parameter of 0", false,
       [](test::SkillsFixture&, UserGameData& d) {
         // An attack of 0 makes the repair power 0, and that power could not be divided back into
         // durability.
         d.InventoryData->Inventory->Storages[1]->Items[1]->TypeId =
             static_cast<InventoryItemTypeId>(9005);
       },
       "0 Cannot repair: '9005' cannot be repaired."},
      {"a price divisor of 0", false,
       [](test::SkillsFixture& f, UserGameData&) { f.SetRepairEffect(-1); },
       "0 Cannot repair: '9001' cannot be repaired."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The preparations change inventory, skills, account, effects, static data and settings, so
    // these are rebuilt before each case.
    data->InventoryData =
        json::FromJsonStr<std::shared_ptr<UserInventoryData>>(test::kSkillsWorkshop);
    data->SkillsData = json::FromJsonStr<std::shared_ptr<UserSkillsData>>(
        R"({"n":3,"s":[{"i":1,"t":1,"e":0},{"i":2,"t":101,"e":0}]})");
    data->AccountData = json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"g":100}})");
    data->EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(R"({"n":1,"e":[]})");
    SetSkillsStatic("");
    SetSkillsSettings(true, false);
    c.prepare(*this, *data);
    // The hash is taken after the preparation, so a difference at the end can come only from the
    // command.
    const int32_t before = user->CalcHash();
    auto& network = Capture();
    if (c.withToolbox) {
      std::make_shared<RepairItemWithToolboxCmd>()->Execute();
    } else {
      std::make_shared<RepairItemWithResourcesCmd>()->Execute();
    }
    // The refusal has to come before a request is filled in. The slot may also still be null, if
    // no network command was asked for.
    EXPECT_FALSE(network && network->input);
    const std::string failure = Failure();
    // Only the start of the message is compared; the full text is printed when it does not match.
    EXPECT_EQ(failure.substr(0, std::string(c.failure).size()), c.failure) << failure;
    EXPECT_EQ(user->CalcHash(), before);
  }
}

}  // namespace
}  // namespace game
