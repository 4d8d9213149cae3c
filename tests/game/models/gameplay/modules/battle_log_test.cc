// The developers' battle log and the AI decision records.

#include "game/models/gameplay/modules/battle_log/battle_log_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/battle_log/ai_log.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "logging/log.h"
#include "support/fake_gameplay_model.h"
#include "support/log_capture.h"

namespace game {
namespace {

using logging::LoggingLevel;

// A mob and a building with their live health.
std::shared_ptr<SceneObject> Fighter(int32_t id, int32_t type, double health, bool building) {
  auto object = std::make_shared<SceneObject>();
  object->Id = id;
  object->TypeId = static_cast<SceneObjectTypeId>(type);
  auto parameters = std::make_shared<BattleObjectParameters>();
  parameters->Health = health;
  // Just one of the two parts is set, so the log has to find the health through whichever part the
  // object has.
  if (building) {
    object->BuildingInfo = std::make_shared<BuildingObjectInfo>();
    object->BuildingInfo->BattleParameters = parameters;
  } else {
    object->MobInfo = std::make_shared<MobObjectInfo>();
    object->MobInfo->BattleParameters = parameters;
  }
  return object;
}

// Holds the model and two fighters for the service tests. Each test makes its own
// BattleLogService, because the line limit is fixed at construction and a new service starts
// switched off and empty.
class BattleLogServiceTest : public ::testing::Test {
 protected:
  test::FakeGameplayModel model;
  std::shared_ptr<SceneObject> wolf = Fighter(2, 9, 30, false);   // type 9 prints as "Wolf"
  std::shared_ptr<SceneObject> wall = Fighter(5, 1, 80.5, true);  // type 1 prints as "Player"
};

TEST_F(BattleLogServiceTest, WhileOffNothingIsKeptOrLogged) {
  BattleLogService service;
  test_support::LogCapture logs;
  // Nothing has switched the service on, so this also pins that logging is off by default.
  service.WriteLog(model, *wolf, *wall, 4, false, false);
  EXPECT_EQ(service.GetAllLogs(), "");
  EXPECT_FALSE(logs.Contains(LoggingLevel::Debug, "Attack."));
}

TEST_F(BattleLogServiceTest, EachHitIsOneLineInHitOrderUntilCleared) {
  BattleLogService service;
  service.SetEnabledBattleLogs(true);
  test_support::LogCapture logs;

  // The two flags are passed as missed, then crit, while the line prints Crit first. This hit is
  // therefore a crit that did not miss, and the next one a miss without a crit.
  service.WriteLog(model, *wolf, *wall, 4.5, false, true);
  service.WriteLog(model, *wall, *wolf, 0, true, false);

  // The hour runs from 01 to 12, so a 24-hour clock would not match in the afternoon. The hour is
  // group 1, which is why the compared fields start at group 2.
  const std::regex line(
      R"(\[ (0[1-9]|1[0-2]):[0-5]\d:[0-5]\d\.\d{3} \] )"
      R"(\[Owner\. Id = (\d+), Type = (\w+), Health = ([\d.]+)\] vs )"
      R"(\[Target\. Id = (\d+), Type = (\w+), Health = ([\d.]+)\] => )"
      R"(Attack\. Damage = ([\d.]+), Crit = (True|False), Missed = (True|False)\n)");
  const std::string all = service.GetAllLogs();
  std::vector<std::vector<std::string>> hits;
  // The iterator skips text that does not match, so a malformed line would just be absent from
  // hits. The exact list and the newline count below turn that into a failure.
  for (auto it = std::sregex_iterator(all.begin(), all.end(), line); it != std::sregex_iterator();
       ++it) {
    hits.push_back({(*it)[2], (*it)[3], (*it)[4], (*it)[5], (*it)[6], (*it)[7], (*it)[8], (*it)[9],
                    (*it)[10]});
  }
  EXPECT_THAT(hits,
              ::testing::ElementsAre(std::vector<std::string>{"2", "Wolf", "30", "5", "Player",
                                                              "80.5", "4.5", "True", "False"},
                                     std::vector<std::string>{"5", "Player", "80.5", "2", "Wolf",
                                                              "30", "0", "False", "True"}));
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 2);
  // The same hit also goes to the debug log, not only to the buffer.
  EXPECT_TRUE(logs.Contains(LoggingLevel::Debug, "Attack. Damage = 4.5, Crit = True"));

  // Switching off keeps what was written.
  service.SetEnabledBattleLogs(false);
  EXPECT_EQ(service.GetAllLogs(), all);
  service.Clear();
  EXPECT_EQ(service.GetAllLogs(), "");
}

TEST_F(BattleLogServiceTest, TheBufferKeepsTheNewestLinesUpToItsLimit) {
  // With room for two lines, the third hit pushes out the first.
  BattleLogService service(/*maxLines=*/2);
  service.SetEnabledBattleLogs(true);
  for (double damage : {1.0, 2.0, 3.0}) service.WriteLog(model, *wolf, *wall, damage, false, false);
  const std::string all = service.GetAllLogs();
  // The comma closes the number, so damage 1 cannot be confused with a longer number that starts
  // with 1.
  EXPECT_EQ(all.find("Damage = 1,"), std::string::npos);
  EXPECT_LT(all.find("Damage = 2,"), all.find("Damage = 3,"));
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 2);

  // A buffer that could hold no line is refused at construction.
  EXPECT_THROW(BattleLogService(0), base::ArgumentOutOfRangeException);
}

TEST_F(BattleLogServiceTest, AnObjectWithoutBattleParametersFailsTheHitsLine) {
  BattleLogService service;
  service.SetEnabledBattleLogs(true);
  SceneObject body;  // another player's body: no mob or building part
  body.PlayerInfo = std::make_shared<PlayerObjectInfo>();
  body.PlayerInfo->UserId = 77;
  EXPECT_THROW(service.WriteLog(model, *wolf, body, 1, false, false), core::LogicException);
  // The failed hit leaves no partial line, so the text is built in full before it is kept.
  EXPECT_EQ(service.GetAllLogs(), "");
}

// Hits written on one thread while another reads, clears and toggles: the buffer stays whole
// (run under the thread sanitizer).
TEST_F(BattleLogServiceTest, WritersAndReadersOnTwoThreadsShareTheBuffer) {
  // The limit is well below the 200 hits, so old lines can be dropped while the other thread
  // reads.
  BattleLogService service(/*maxLines=*/50);
  service.SetEnabledBattleLogs(true);
  // Until the join, only the writer uses the model and the fighters; the loop below touches
  // nothing but the service.
  std::thread writer([&] {
    for (int i = 0; i < 200; ++i) service.WriteLog(model, *wolf, *wall, i, false, false);
  });
  for (int i = 0; i < 200; ++i) {
    const std::string all = service.GetAllLogs();
    EXPECT_LE(std::count(all.begin(), all.end(), '\n'), 50);
    if (i % 50 == 0) service.Clear();
    // The flag is written while the writer reads it, but always as true, so no hit is skipped for
    // being switched off.
    service.SetEnabledBattleLogs(true);
  }
  // The join has to come before the last hit, and a thread destroyed while still joinable would
  // end the program.
  writer.join();
  // The reader may clear after the writer's last line, so only a line written after both is
  // certain to be there.
  service.WriteLog(model, *wolf, *wall, 200, false, false);
  const std::string all = service.GetAllLogs();
  EXPECT_NE(all.find("Damage = 200,"), std::string::npos);
  EXPECT_LE(std::count(all.begin(), all.end(), '\n'), 50);
}

TEST(AiLogTest, TheTextFormPutsTheFieldsInPlaceAndMissingOnesAddNothing) {
  // The brackets, the dash and the arrow are fixed text, so an unset status and reason leave " - "
  // between the brackets. With nothing set, the empty goal name leaves two spaces in a row.
  AiLog goals;
  goals.CurrentGoalName = "Idle";
  goals.NextGoalName = "Attack";
  EXPECT_EQ(goals.ToString(), "[Ai] [Scene: ()] Idle [ - ] --> Attack");

  AiLog full;
  full.SceneName = "Forest";
  full.SceneId = "4";
  full.CurrentGoalName = "Gather";
  full.CurrentStatus = "Failed";
  full.Reason = "no tool";
  full.NextGoalName = "Idle";
  EXPECT_EQ(full.ToString(), "[Ai] [Scene: Forest(4)] Gather [Failed - no tool] --> Idle");
  EXPECT_EQ(AiLog().ToString(), "[Ai] [Scene: ()]  [ - ] --> ");
}

}  // namespace
}  // namespace game
