// The wire parts of the preliminary scene actions in the action envelope: their keys, the
// attack's rolled numbers always written, the mine's loot only when set, and the reset and
// sneak parts as empty records.
#include "game/models/gameplay/modules/scenes/scene_action_records.h"

#include <gtest/gtest.h>

#include <string>

#include "game/models/gameplay/preliminary/preliminary_action_dto.h"
#include "json/json_main.h"

namespace game {
namespace {

// Sets just the two fields shared by the cases. They give the prefix "i":3,"t":1000 that the loop
// puts before the expected part, so a change here must be made there too.
PreliminaryActionDto Envelope() {
  PreliminaryActionDto dto;
  dto.Id = 3;
  dto.Time = base::DateTime::FromUnixTimeMilliseconds(1000);
  return dto;
}

TEST(SceneActionRecordsTest, EachKindWritesItsPartUnderItsEnvelopeKey) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas can't capture; whatever a case needs has to be set
    // inside its own body.
    void (*fill)(PreliminaryActionDto&);
    const char* part;
  };
  const Case cases[] = {
      {"attack",
       [](PreliminaryActionDto& dto) {
         auto& attack = dto.Attack.emplace();
         attack.OwnerId = 1;
         attack.OwnerPlace = SceneObjectPlace::Create(1.5, -2, 90);
         attack.TargetId = 12;
         // The angle is left out here and still written, as "a":0.
         attack.TargetPlace = SceneObjectPlace::Create(2, -2);
         attack.Damage = 4;
         attack.Missed = false;
         attack.Critical = true;
       },
       R"("z":{"o":1,"op":{"p":{"x":1.5,"y":-2},"a":90},"t":12,"tp":{"p":{"x":2,"y":-2},"a":0},)"
       R"("d":4,"m":0,"c":1})"},
      {"a missed attack",
       [](PreliminaryActionDto& dto) {
         // Neither place is set, so "op" and "tp" are missing from the text, while the damage of 0
         // and the false critical are written as "d":0 and "c":0.
         auto& attack = dto.Attack.emplace();
         attack.OwnerId = 1;
         attack.TargetId = 12;
         attack.Damage = 0;
         attack.Missed = true;
         attack.Critical = false;
       },
       R"("z":{"o":1,"t":12,"d":0,"m":1,"c":0})"},
      {"battle state",
       [](PreliminaryActionDto& dto) {
         auto& battle = dto.BattleState.emplace();
         battle.MobId = 12;
         battle.IsEnter = true;
       },
       R"("b":{"o":12,"s":1})"},
      {"a stroke that leaves chops",
       [](PreliminaryActionDto& dto) {
         // Loot stays unset, so no "l" is written; the next case sets it and gets one.
         auto& mine = dto.MineResource.emplace();
         mine.SceneObjectId = 9;
         mine.PlayerPlace = SceneObjectPlace::Create(3, 4);
       },
       R"("m":{"i":9,"p":{"p":{"x":3,"y":4},"a":0}})"},
      {"the stroke that uses the mine up",
       [](PreliminaryActionDto& dto) {
         auto& mine = dto.MineResource.emplace();
         mine.SceneObjectId = 9;
         mine.PlayerPlace = SceneObjectPlace::Create(3, 4);
         mine.Loot.emplace();
         // Dictionary keys become JSON strings: type 701 with count 2 is written as "701":2.
         mine.Loot->Add(701, 2);
       },
       R"("m":{"i":9,"p":{"p":{"x":3,"y":4},"a":0},"l":{"701":2}})"},
      {"position",
       [](PreliminaryActionDto& dto) {
         auto& position = dto.Position.emplace();
         position.ObjectId = 1;
         position.ObjectPlace = SceneObjectPlace::Create(5, 6, 180);
       },
       R"("p":{"i":1,"p":{"p":{"x":5,"y":6},"a":180}})"},
      {"reset", [](PreliminaryActionDto& dto) { dto.ResetState.emplace(); }, R"("o":{})"},
      {"sneak", [](PreliminaryActionDto& dto) { dto.Sneak.emplace(); }, R"("s":{})"},
      {"automatic battle",
       [](PreliminaryActionDto& dto) { dto.AutoBattleState.emplace().Enabled = true; },
       R"("ab":{"b":1})"},
  };
  for (const Case& c : cases) {
    // A new envelope per case, so that no part filled earlier is written along with the next.
    PreliminaryActionDto dto = Envelope();
    c.fill(dto);
    const std::string text = json::ToJsonStr(dto);
    // Compares the whole text, so a wrong key, a changed order or an extra part fails too.
    EXPECT_EQ(text, std::string(R"({"i":3,"t":1000,)") + c.part + "}") << c.name;
    // Read back, it writes the same text.
    const auto read = json::FromJsonStr<PreliminaryActionDto>(text);
    // Ends the test on a failed read, since the next line dereferences the result.
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(json::ToJsonStr(*read), text) << c.name;
  }
}

}  // namespace
}  // namespace game
