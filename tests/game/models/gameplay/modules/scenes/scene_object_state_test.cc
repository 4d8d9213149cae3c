// The scene object's two-step state: its eleven parts under their keys, the creators, the state
// checks with their texts, and the model hash in the parts' own order.
#include "game/models/gameplay/modules/scenes/scene_object_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "hand_hash.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

using test::Fold;
using test::OfBool;
using test::OfDouble;
using test::OfInt;

// The keys of the parts present, in declaration order.
std::string Kinds(const SceneObjectState& state) {
  // Yields one letter for each part that is set, the same letter as its JSON key. An empty state
  // gives an empty string, and two parts set at once would give two letters, which is how the
  // tests below notice a stray part.
  std::string kinds;
  // A generic lambda, because the parts are pointers to different types and only their presence
  // matters here.
  auto note = [&](const auto& part, const char* key) {
    if (part) kinds += key;
  };
  note(state.NothingState, "n");
  note(state.AttackHitState, "h");
  note(state.AttackEndState, "x");
  note(state.CollectState, "c");
  note(state.DyingState, "d");
  note(state.OpeningState, "o");
  note(state.UsingState, "u");
  note(state.MiningState, "m");
  note(state.MinedState, "e");
  note(state.MountState, "t");
  note(state.DismountState, "i");
  return kinds;
}

TEST(SceneObjectStateTest, EachPartReadsAndWritesUnderItsOwnKey) {
  struct Case {
    const char* json;
    const char* kind;
  };
  // Flags are written as 0 or 1. An optional number that is not set, such as the weapon "w" or the
  // killer "k", leaves its key out, while the part itself still appears, as in {"d":{}}. The last
  // row has no part at all and must still read as a state object, not as null.
  const Case cases[] = {
      {R"({"n":{}})", "n"},
      {R"({"h":{"t":5,"x":0.5,"d":3.5,"m":0,"c":1,"w":7}})", "h"},
      {R"({"h":{"t":5,"x":0.5,"d":3.5,"m":1,"c":0}})", "h"},  // no weapon
      {R"({"x":{"d":2.25,"m":0,"c":1}})", "x"},
      {R"({"c":{"t":12}})", "c"},
      {R"({"d":{"k":25001}})", "d"},
      {R"({"d":{}})", "d"},
      {R"({"o":{"c":40}})", "o"},
      {R"({"u":{"i":41}})", "u"},
      {R"({"m":{"t":9,"s":3,"i":77,"e":2}})", "m"},
      {R"({"e":{"t":9}})", "e"},
      {R"({"t":{"t":4}})", "t"},
      {R"({"i":{}})", "i"},
      {R"({})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto state = json::FromJsonStr<SceneObjectState>(c.json);
    ASSERT_TRUE(state);
    EXPECT_EQ(Kinds(*state), c.kind);
    // Comparing the whole text also fixes the order of the keys and the form of the numbers, for
    // example 0.5 and 2.25.
    EXPECT_EQ(json::ToJsonStr(*state), c.json);
  }
}

TEST(SceneObjectStateTest, ADyingPartSkipsTheKeysItNoLongerHas) {
  // The keys "i" and "l" come before "k", so the reader has to step over a number and a whole
  // array and still pick up the killer. Neither key is written back.
  const auto state = json::FromJsonStr<SceneObjectState>(R"({"d":{"i":3,"l":[1,2],"k":25001}})");
  ASSERT_TRUE(state && state->DyingState);
  EXPECT_EQ(state->DyingState->KillerTypeId, static_cast<SceneObjectTypeId>(25001));
  EXPECT_EQ(json::ToJsonStr(*state), R"({"d":{"k":25001}})");
}

TEST(SceneObjectStateTest, EachCreatorSetsExactlyItsPartWithItsNumbers) {
  // CreateDying takes the killer object but keeps only its type id, here 3. CreateMined likewise
  // takes from the mining part only its target, 9.
  SceneObject killer;
  killer.TypeId = static_cast<SceneObjectTypeId>(3);
  MiningStateObjectInfo mining;
  mining.TargetId = 9;
  struct Case {
    const char* name;
    std::function<std::shared_ptr<SceneObjectState>()> create;
    const char* json;
  };
  // The creators differ in their parameters, so each call is wrapped in a function without any.
  // Those that capture killer and mining by reference are called within this test, while both
  // objects still exist.
  const Case cases[] = {
      {"nothing", [] { return SceneObjectState::CreateNothing(); }, R"({"n":{}})"},
      {"hit",
       [] {
         return SceneObjectState::CreateAttackHit(5, 0.5, 3.5, false, true,
                                                  static_cast<InventoryItemTypeId>(7));
       },
       R"({"h":{"t":5,"x":0.5,"d":3.5,"m":0,"c":1,"w":7}})"},
      {"hit without weapon",
       [] { return SceneObjectState::CreateAttackHit(5, 0.5, 3.5, true, false); },
       R"({"h":{"t":5,"x":0.5,"d":3.5,"m":1,"c":0}})"},
      {"attack end", [] { return SceneObjectState::CreateAttackEnd(2.25, false, true); },
       R"({"x":{"d":2.25,"m":0,"c":1}})"},
      {"collect", [] { return SceneObjectState::CreateCollect(12); }, R"({"c":{"t":12}})"},
      {"mine", [] { return SceneObjectState::CreateMine(9, 3, 77, 2); },
       R"({"m":{"t":9,"s":3,"i":77,"e":2}})"},
      {"mined", [&] { return SceneObjectState::CreateMined(mining); }, R"({"e":{"t":9}})"},
      {"dying of a killer", [&] { return SceneObjectState::CreateDying(&killer); },
       R"({"d":{"k":3}})"},
      {"dying alone", [] { return SceneObjectState::CreateDying(nullptr); }, R"({"d":{}})"},
      {"opening", [] { return SceneObjectState::CreateOpening(40); }, R"({"o":{"c":40}})"},
      {"using", [] { return SceneObjectState::CreateUsing(41); }, R"({"u":{"i":41}})"},
      {"mount", [] { return SceneObjectState::CreateMount(4); }, R"({"t":{"t":4}})"},
      {"dismount", [] { return SceneObjectState::CreateDismount(); }, R"({"i":{}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto state = c.create();
    // Exactly one letter means exactly one part is set. The JSON text below then shows that it is
    // the right one with the right numbers.
    EXPECT_EQ(Kinds(*state).size(), 1u);
    EXPECT_EQ(json::ToJsonStr(*state), c.json);
  }
}

TEST(SceneObjectStateTest, TheAttackEndsNextStateRoundsToMillisecondsFirstThenOntoTheGrid) {
  test::CallLog log;
  test::RecordingNormalizer normalizer(log);
  const base::DateTime now(638'000'000'000'000'000);
  // The last argument is a delay in seconds: 2.0005 s is 2000.5 ms, which rounds to 2001 ms before
  // the grid is applied. The order matters for the second case: 2.0004 s is 2000.4 ms, which
  // rounds to 2000 and already lies on the grid. Applying the grid first would have pushed it up
  // to 2100.
  const auto next = NextSceneObjectState::CreateAttackEnd(normalizer, now, 3, true, false, 2.0005);
  // 2001 ms, which the grid takes up to 2100 ms.
  EXPECT_EQ(next->FromTime, now + base::TimeSpan::FromMilliseconds(2100));
  EXPECT_EQ(json::ToJsonStr(*next->State), R"({"x":{"d":3,"m":1,"c":0}})");
  EXPECT_EQ(
      NextSceneObjectState::CreateAttackEnd(normalizer, now, 3, true, false, 2.0004)->FromTime,
      now + base::TimeSpan::FromMilliseconds(2000));
}

// A state of the kind with a next state or not.
std::shared_ptr<StateObjectInfo> StateOf(std::shared_ptr<SceneObjectState> current, bool next) {
  auto state = std::make_shared<StateObjectInfo>();
  // The current state is taken as it is, so a caller may pass null to build an object without one.
  state->CurrentState = std::move(current);
  if (next) {
    // The next state is always a Nothing state here, and its time is left unset. A test that needs
    // the time sets it afterwards.
    state->NextState = std::make_shared<NextSceneObjectState>();
    state->NextState->State = SceneObjectState::CreateNothing();
  }
  return state;
}

TEST(StateObjectInfoTest, TheChecksPassOrFailWithCode3AndTheirTexts) {
  constexpr const char* kPass = "<no failure>";
  // The last three fields are the expected results of the three checks, in the order in which the
  // loop runs them.
  struct Case {
    const char* name;
    std::shared_ptr<SceneObjectState> current;
    bool next;
    const char* nothingWithoutNext;
    const char* nothingOrAttack;
    const char* notDying;
  };
  // "Hit with next" breaks both conditions of the first check and gets the "must be nothing" text,
  // so the current part is examined before the next state. The second check accepts a hit or an
  // attack end whether or not a next state waits, but Nothing only without one. A state with no
  // part is not Nothing, yet it passes the check for not dying.
  const Case cases[] = {
      {"nothing", SceneObjectState::CreateNothing(), false, kPass, kPass, kPass},
      {"nothing with next", SceneObjectState::CreateNothing(), true,
       "Invalid object state: must be without next.",
       "Invalid object state: must be nothing without next or attack.", kPass},
      {"hit with next", SceneObjectState::CreateAttackHit(1, 1, 1, false, false), true,
       "Invalid object state: must be nothing.", kPass, kPass},
      {"attack end without next", SceneObjectState::CreateAttackEnd(1, false, false), false,
       "Invalid object state: must be nothing.", kPass, kPass},
      {"attack end with next", SceneObjectState::CreateAttackEnd(1, false, false), true,
       "Invalid object state: must be nothing.", kPass, kPass},
      {"mining with next", SceneObjectState::CreateMine(1, 2, 3, 4), true,
       "Invalid object state: must be nothing.",
       "Invalid object state: must be nothing without next or attack.", kPass},
      {"dying", SceneObjectState::CreateDying(nullptr), true,
       "Invalid object state: must be nothing.",
       "Invalid object state: must be nothing without next or attack.",
       "Invalid object state: must be not dying."},
      {"no part", std::make_shared<SceneObjectState>(), false,
       "Invalid object state: must be nothing.",
       "Invalid object state: must be nothing without next or attack.", kPass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto state = StateOf(c.current, c.next);
    using test_support::ErrorText;
    EXPECT_EQ(ErrorText<core::LogicException>([&] { state->EnsureIsNothingWithoutNext(); }),
              c.nothingWithoutNext);
    EXPECT_EQ(ErrorText<core::LogicException>([&] { state->EnsureIsNothingWithoutNextOrAttack(); }),
              c.nothingOrAttack);
    EXPECT_EQ(ErrorText<core::LogicException>([&] { state->EnsureIsNotDying(); }), c.notDying);
  }
  // ErrorText returns only the message, so the code is checked on a caught exception.
  try {
    StateOf(SceneObjectState::CreateDying(nullptr), false)->EnsureIsNothingWithoutNext();
    FAIL() << "passed";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 3);
  }
}

TEST(StateObjectInfoTest, RequireGivesThePartOrNamesItsType) {
  const auto state = StateOf(SceneObjectState::CreateMine(9, 3, 77, 2), false);
  // Require takes a pointer to the member and hands back the very part held by the current state,
  // not a copy.
  EXPECT_EQ(state->Require(&SceneObjectState::MiningState), state->CurrentState->MiningState);
  EXPECT_TRUE(state->Is(&SceneObjectState::MiningState));
  EXPECT_TRUE(state->IsNot(&SceneObjectState::AttackHitState));
  try {
    (void)state->Require(&SceneObjectState::AttackHitState);
    FAIL() << "passed";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 3);
    // The message names the type of the part, not the member it was asked for: AttackHitState
    // gives AttackHitStateObjectInfo. The second request below shows that the name follows the
    // member passed in.
    EXPECT_STREQ(e.what(), "Invalid object state: must be AttackHitStateObjectInfo.");
  }
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { (void)state->Require(&SceneObjectState::DismountState); }),
            "Invalid object state: must be DismountStateObjectInfo.");
}

TEST(StateObjectInfoTest, AttackingMeansAHitOrAnAttackEndAndResetMakesItIdle) {
  EXPECT_TRUE(
      StateOf(SceneObjectState::CreateAttackHit(1, 1, 1, false, false), true)->IsAttacking());
  EXPECT_TRUE(StateOf(SceneObjectState::CreateAttackEnd(1, false, false), false)->IsAttacking());
  // Only the current state decides; a waiting next state changes nothing.
  EXPECT_FALSE(StateOf(SceneObjectState::CreateNothing(), true)->IsAttacking());
  // Without a current state the answer is false, not a failure.
  EXPECT_FALSE(StateOf(nullptr, false)->IsAttacking());

  const auto state = StateOf(SceneObjectState::CreateMine(9, 3, 77, 2), true);
  // Holding the old state keeps it alive, so the new one cannot be given the same address and the
  // comparison below is reliable. It shows that Reset puts in a new object and does not clear the
  // old one in place. The waiting next state is dropped as well.
  const auto before = state->CurrentState;
  state->Reset();
  EXPECT_NE(state->CurrentState, before);
  EXPECT_EQ(Kinds(*state->CurrentState), "n");
  EXPECT_EQ(state->NextState, nullptr);
}

TEST(StateObjectInfoTest, TheHashTakesThePartsInTheirHashOrder) {
  // Hash order: nothing, hit, attack end, collect, mining, mined, dying, opening, using, mount,
  // dismount; an absent part adds 0.
  const uint32_t mining = Fold({9, 3, 77, 2});
  // Mining's four numbers are folded on their own first, and that result goes into the fifth slot.
  // In the declaration order used by Kinds, mining would be eighth, so adding a part in the wrong
  // place would change the hash.
  EXPECT_EQ(static_cast<uint32_t>(SceneObjectState::CreateMine(9, 3, 77, 2)->CalcHash()),
            Fold({0, 0, 0, 0, mining, 0, 0, 0, 0, 0, 0}));
  // A dying part without a killer adds 0, just as an absent part does. Its hash therefore equals
  // that of a Nothing state, and the hash alone cannot tell the two apart.
  EXPECT_EQ(static_cast<uint32_t>(SceneObjectState::CreateDying(nullptr)->CalcHash()),
            Fold({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  SceneObject killer;
  killer.TypeId = static_cast<SceneObjectTypeId>(25001);
  // A part with a single number puts that number straight into its slot: the killer's type id is
  // the seventh value here, and 40 is the eighth for the opening part below.
  EXPECT_EQ(static_cast<uint32_t>(SceneObjectState::CreateDying(&killer)->CalcHash()),
            Fold({0, 0, 0, 0, 0, 0, 25001, 0, 0, 0, 0}));
  EXPECT_EQ(static_cast<uint32_t>(SceneObjectState::CreateOpening(40)->CalcHash()),
            Fold({0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}));

  // The hit, then a next Nothing state at a time: current, then next (state, then time).
  auto state = StateOf(SceneObjectState::CreateAttackHit(5, 0.5, 3.5, false, true,
                                                         static_cast<InventoryItemTypeId>(7)),
                       true);
  const base::DateTime at(638'000'000'000'000'000);
  state->NextState->FromTime = at;
  // The hit's fields are folded in the same order as its JSON keys: target, the two doubles, the
  // two flags, then the weapon.
  const uint32_t hit = Fold({5, OfDouble(0.5), OfDouble(3.5), OfBool(false), OfBool(true), 7});
  const uint32_t current = Fold({0, hit, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // The Nothing state adds 0 in its own slot, so its fold is all zeros. The time follows the state
  // as a second value; swapping the two would give another hash.
  const uint32_t next = Fold({Fold({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), test::OfTicks(at.Ticks())});
  EXPECT_EQ(static_cast<uint32_t>(state->CalcHash()), Fold({current, next}));
  // A missing next state adds a plain 0 as the second value of the outer fold, not the fold of an
  // empty state and time.
  EXPECT_EQ(OfInt(StateOf(SceneObjectState::CreateNothing(), false)->CalcHash()),
            Fold({Fold({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0}));
}

}  // namespace
}  // namespace game
