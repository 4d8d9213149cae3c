// The scene event search's candidates kept within a normalization pass: after each kind of edit
// between two searches of a pass, the search finds what a walk of the objects finds; and a pass
// of recycling events over kept candidates runs the events a walk at every search runs.
//
// Every search of this binary that takes kept candidates is also checked against a walk (the
// environment below), so the normalization and scene tests hold the kept candidates to the walk
// at every event they process.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/recycling/sp_recycling_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/scene_timed_edits.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/modules_user.h"
#include "support/served_static_data.h"

namespace game {
namespace {

class KeptSceneEventSearchCheck final : public ::testing::Environment {
 public:
  void SetUp() override { SetKeptSceneEventSearchChecked(true); }
  void TearDown() override { SetKeptSceneEventSearchChecked(false); }
};

[[maybe_unused]] ::testing::Environment* const kKeptSceneEventSearchCheck =
    ::testing::AddGlobalTestEnvironment(new KeptSceneEventSearchCheck);

// Turns the check off while it lives, so that a search answers what its kept candidates find.
class UncheckedKeptSearches {
 public:
  UncheckedKeptSearches() { SetKeptSceneEventSearchChecked(false); }
  ~UncheckedKeptSearches() { SetKeptSceneEventSearchChecked(true); }
  UncheckedKeptSearches(const UncheckedKeptSearches&) = delete;
  UncheckedKeptSearches& operator=(const UncheckedKeptSearches&) = delete;
};

// 10 a mob; 400003 a chest that upgrades to 400004; 400020 a recycler. Item 32 stacks by 10 and
// is recycled in 60 s for 4.
constexpr const char* kKeptStatics =
    R"({"client_localization":{},"cr":{"r":[],"b":0.1,"m":1},)"
    R"("h":{"li":[{"e":1000,"p":{"h":40},"u":20,"t":20,"r":10}]},)"
    R"("i":{"i":[{"i":32,"t":{"m":10},"y":{"d":600000000,"t":4,"b":9}}],)"
    R"("s":[{"i":4,"r":[{"i":0,"s":0,"e":9}]}]},)"
    R"("s":{"d":1,"s":[{"i":1,"x":{}},{"i":10,"m":{"p":{"h":10,"a":10},"td":2,"e":7}},)"
    R"({"i":400003,"nl":400004,"b":{"c":{}},"st":{"t":4},"sa":{"u":{"t":1000}}},)"
    R"({"i":400004,"pl":400003,"b":{"c":{}},"st":{"t":4},"sa":{"e":6}},)"
    R"({"i":400020,"b":{"r":{"o":2}},"st":{"t":4}}],)"
    R"("t":[{"i":700}],"v":[],"b":[],"r":[]}})";

const base::DateTime kKeptNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

int64_t KeptMs(int64_t offset) { return kKeptNow.ToUnixTimeMilliseconds() + offset; }

// An idle object of the type whose Nothing state ends at `due`, with further parts.
std::string KeptObject(int32_t id, int32_t type, std::optional<int64_t> due,
                       const std::string& parts = "") {
  std::string next;
  if (due) next = R"(,"n":{"i":{"n":{}},"t":)" + std::to_string(*due) + "}";
  return R"({"i":)" + std::to_string(id) + R"(,"t":)" + std::to_string(type) +
         R"(,"p":{"p":{"x":2,"y":2}},"si":{"i":{"n":{}})" + next + "}" + parts + "}";
}

std::string KeptEntry(int32_t id, const std::string& object) {
  return "\"" + std::to_string(id) + "\":" + object;
}

// A recycler's part whose run of item 32 ends at `until`.
std::string RecyclerRun(int64_t until) {
  return R"(,"b":{"n":{"p":{"i":32,"t":4,"f":)" + std::to_string(KeptMs(0)) + R"(,"u":)" +
         std::to_string(until) + R"(,"c":0}}})";
}

class KeptSceneEventSearchTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  KeptSceneEventSearchTest() { statics->Set(test::ReadStaticData(kKeptStatics)); }
  ~KeptSceneEventSearchTest() override {
    if (player) player->Dispose();
    user->Dispose();
  }

  void Build(const std::string& scenes) {
    if (player) player->Dispose();
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(scenes);
    data->MapData = json::FromJsonStr<std::shared_ptr<UserMapData>>(
        R"({"ss":{"o":{"i":7,"t":0},"s":1,"i":0}})");
    data->NormalizationTime = kKeptNow;
    player = std::make_shared<test::ModulesUser>(model, data);
    model.player = player;
    events->Deliver();
  }

  // The next event due by the bound, as its description and time; "none" without one.
  std::string Next(int64_t boundOffset) {
    const auto event = data->SceneData->GetNextEvent(
        model, kKeptNow + base::TimeSpan::FromMilliseconds(boundOffset));
    if (!event) return "none";
    return event->ToJson() + "@" +
           std::to_string(event->Time().ToUnixTimeMilliseconds() -
                          kKeptNow.ToUnixTimeMilliseconds());
  }

  // Builds `scenes` and processes their events due within 600 s, in one pass or each search
  // outside any (so a walk): each event's description and time, 100 at most.
  std::vector<std::string> RunEvents(const std::string& scenes, bool inPass) {
    Build(scenes);
    std::optional<NormalizationPassScope> pass;
    if (inPass) pass.emplace();
    std::vector<std::string> ran;
    const base::DateTime bound = kKeptNow + base::TimeSpan::FromSeconds(600);
    base::DateTime from = kKeptNow;
    while (auto event = data->SceneData->GetNextEvent(model, bound)) {
      BeginNormalizationEvent();
      event->PostProcess(model, from);
      from = event->Time();
      ran.push_back(
          event->ToJson() + "@" +
          std::to_string(from.ToUnixTimeMilliseconds() - kKeptNow.ToUnixTimeMilliseconds()));
      if (ran.size() >= 100) break;
    }
    return ran;
  }

  SpSceneWrapper& Sector() { return *player->Scenes()->Sector(); }
  std::shared_ptr<SceneObject> At(int32_t id) { return Sector().Object(id); }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<test::FakeAutoRefresh> refresh = std::make_shared<test::FakeAutoRefresh>();
  core::test::ScopedService<IAutoRefresh> refreshSlot{refresh};
  std::shared_ptr<test::ModulesUser> player;
};

// Each row edits the model between two searches of one pass, as an event or a step would; the
// second search must find what a walk outside any pass finds. Every row but the first changes
// the answer, so a search that kept what the edit changed fails it.
TEST_F(KeptSceneEventSearchTest, AfterEachKindOfTimedEditTheSearchFindsWhatAWalkFinds) {
  struct Row {
    const char* what;
    std::function<void()> edit;
    const char* expected;
  };
  const auto moveState = [this](int32_t id, int64_t due) {
    At(id)->StateInfo->NextState->FromTime = base::DateTime::FromUnixTimeMilliseconds(KeptMs(due));
  };
  const Row rows[] = {
      {"nothing processed", [] {}, R"({"Event":"Recycle","ObjectId":5}@2000)"},
      {"the recycler's event ends its run",
       [this] {
         BeginNormalizationEvent();
         NoteTimedEditsOnlyOf(*At(5));
         At(5)->BuildingInfo->RecyclerInfo->Progress = nullptr;
       },
       R"({"Event":"StateReset","ObjectId":3}@3000)"},
      {"the recycler's event moves its run's end in place",
       [this] {
         BeginNormalizationEvent();
         NoteTimedEditsOnlyOf(*At(5));
         At(5)->BuildingInfo->RecyclerInfo->Progress->Until =
             base::DateTime::FromUnixTimeMilliseconds(KeptMs(6000));
       },
       R"({"Event":"StateReset","ObjectId":3}@3000)"},
      {"the recycler's event moves its run's end to a state's time: the later object wins",
       [this] {
         BeginNormalizationEvent();
         NoteTimedEditsOnlyOf(*At(5));
         At(5)->BuildingInfo->RecyclerInfo->Progress->Until =
             base::DateTime::FromUnixTimeMilliseconds(KeptMs(3000));
       },
       R"({"Event":"Recycle","ObjectId":5}@3000)"},
      {"an event moves a next state's time in place",
       [&] {
         BeginNormalizationEvent();
         moveState(4, 1000);
       },
       R"({"Event":"StateReset","ObjectId":4}@1000)"},
      {"an event gives an object another state part",
       [this] {
         BeginNormalizationEvent();
         auto state = std::make_shared<StateObjectInfo>(*At(3)->StateInfo);
         state->NextState = std::make_shared<NextSceneObjectState>(*state->NextState);
         state->NextState->FromTime = base::DateTime::FromUnixTimeMilliseconds(KeptMs(500));
         At(4)->StateInfo = state;
       },
       R"({"Event":"StateReset","ObjectId":4}@500)"},
      {"an event brings an upgrade's end forward",
       [this] {
         BeginNormalizationEvent();
         At(6)->SaleableInfo->UpgradeInfo->Finish =
             base::DateTime::FromUnixTimeMilliseconds(KeptMs(1000));
       },
       R"({"Event":"Upgrade","ObjectId":6}@1000)"},
      {"the event gives a run to the recycler it names, which had nothing timed",
       [this] {
         BeginNormalizationEvent();
         NoteTimedEditsOnlyOf(*At(7));
         auto run =
             std::make_shared<ItemRecyclingProgress>(*At(5)->BuildingInfo->RecyclerInfo->Progress);
         run->Until = base::DateTime::FromUnixTimeMilliseconds(KeptMs(1500));
         At(7)->BuildingInfo->RecyclerInfo->Progress = run;
       },
       R"({"Event":"Recycle","ObjectId":7}@1500)"},
      {"an event ends the recycler's run without naming it",
       [this] {
         BeginNormalizationEvent();
         At(5)->BuildingInfo->RecyclerInfo->Progress = nullptr;
       },
       R"({"Event":"StateReset","ObjectId":3}@3000)"},
      {"the recycler's event, then a step that may write any object",
       [&] {
         BeginNormalizationEvent();
         NoteTimedEditsOnlyOf(*At(5));
         At(5)->BuildingInfo->RecyclerInfo->Progress = nullptr;
         NoteTimedEditsOfAnyObject();
         moveState(4, 1000);
       },
       R"({"Event":"StateReset","ObjectId":4}@1000)"},
      {"an event naming two objects",
       [&] {
         BeginNormalizationEvent();
         NoteTimedEditsOnlyOf(*At(5));
         NoteTimedEditsOnlyOf(*At(4));
         At(5)->BuildingInfo->RecyclerInfo->Progress = nullptr;
         moveState(4, 2500);
       },
       R"({"Event":"StateReset","ObjectId":4}@2500)"},
      {"two events, only the last naming its object",
       [&] {
         BeginNormalizationEvent();
         moveState(4, 1000);
         BeginNormalizationEvent();
         NoteTimedEditsOnlyOf(*At(5));
         At(5)->BuildingInfo->RecyclerInfo->Progress = nullptr;
       },
       R"({"Event":"StateReset","ObjectId":4}@1000)"},
      {"the recycler unlisted through its scene", [this] { (void)Sector().RemoveObject(5); },
       R"({"Event":"StateReset","ObjectId":3}@3000)"},
      {"the player goes into another scene", [this] { data->MapData->InSceneState->SceneId = 8; },
       R"({"Event":"StateReset","ObjectId":1}@1000)"},
  };
  const std::string sector =
      R"({"i":1,"t":700,"sx":20,"sy":20,"n":50,"so":{)" +
      KeptEntry(3, KeptObject(3, 10, KeptMs(3000))) + "," +
      KeptEntry(4, KeptObject(4, 10, KeptMs(5000))) + "," +
      KeptEntry(5, KeptObject(5, 400020, std::nullopt, RecyclerRun(KeptMs(2000)))) + "," +
      KeptEntry(6, KeptObject(6, 400003, std::nullopt,
                              R"(,"sa":{"u":{"s":0,"f":)" + std::to_string(KeptMs(4000)) + "}}")) +
      "," + KeptEntry(7, KeptObject(7, 400020, std::nullopt, R"(,"b":{"n":{}})")) + "}}";
  const std::string pve = R"({"i":8,"t":700,"sx":20,"sy":20,"n":50,"so":{)" +
                          KeptEntry(1, KeptObject(1, 10, KeptMs(1000))) + "}}";
  const UncheckedKeptSearches unchecked;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Build(R"({"so":)" + sector + R"(,"sp":[)" + pve + "]}");
    std::string kept;
    {
      const NormalizationPassScope pass;
      // As after a recycler's event: the search then keeps what it walks.
      BeginNormalizationEvent();
      NoteTimedEditsOnlyOf(*At(5));
      ASSERT_EQ(Next(10000), R"({"Event":"Recycle","ObjectId":5}@2000)");
      row.edit();
      kept = Next(10000);
    }
    EXPECT_EQ(Next(10000), row.expected) << "the walk";
    EXPECT_EQ(kept, row.expected) << "the kept candidates";
  }
}

// Two recyclers' runs and a mob's state, run as the normalizer runs them: each event begun, then
// processed. The events, their order and the end state are those of walks at every search; the
// check compares each kept search with a walk as well.
TEST_F(KeptSceneEventSearchTest, APassOfRecyclingEventsRunsWhatWalksRun) {
  // Recycler 5 ends its run at 60 s, recycler 6 at 30 s, each with two more items waiting; the
  // mob's state ends at 90 s, with recycler 6's second run.
  const auto storage = [](int32_t id) {
    return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) +
           R"(,"y":4,"x":9,"t":[{"i":0,"m":1}],"s":{"1":{"i":)" + std::to_string(id) +
           R"(,"t":32,"s":{"c":2}}}})";
  };
  const std::string scenes =
      R"({"so":{"i":1,"t":700,"sx":20,"sy":20,"n":50,"ic":{"i":3,"n":99,"g":{)" + storage(90) +
      "," + storage(91) + R"(}},"so":{)" + KeptEntry(3, KeptObject(3, 10, KeptMs(90000))) + "," +
      KeptEntry(5, KeptObject(5, 400020, std::nullopt,
                              R"(,"st":{"i":90})" + RecyclerRun(KeptMs(60000)))) +
      "," +
      KeptEntry(6, KeptObject(6, 400020, std::nullopt,
                              R"(,"st":{"i":91})" + RecyclerRun(KeptMs(30000)))) +
      "}}}";
  const auto run = [&](bool inPass) {
    std::vector<std::string> ran = RunEvents(scenes, inPass);
    for (const int32_t id : {5, 6}) {
      ran.push_back(std::to_string(id) + " earned " +
                    std::to_string(At(id)->BuildingInfo->RecyclerInfo->SoftCurrency));
    }
    return ran;
  };
  const std::vector<std::string> walked = run(/*inPass=*/false);
  EXPECT_EQ(run(/*inPass=*/true), walked);
  EXPECT_EQ(walked.size(), 7u + 2u) << "six runs' ends and the state's";
  EXPECT_FALSE(refresh->ForceRefreshRequired());
}

TEST_F(KeptSceneEventSearchTest, RunsEndingTogetherAtManyRecyclersRunInTheWalksOrder) {
  // 13 recyclers, each with two more items waiting, their first runs ending at 30, 60 or 90 s:
  // the kept candidates' ties fall on either side of many matches.
  constexpr int32_t kRecyclers = 13;
  std::string storages;
  std::string objects;
  for (int32_t k = 0; k < kRecyclers; ++k) {
    const std::string storage = std::to_string(100 + k);
    if (k > 0) {
      storages += ",";
      objects += ",";
    }
    storages += "\"" + storage + R"(":{"i":)" + storage +
                R"(,"y":4,"x":9,"t":[{"i":0,"m":1}],"s":{"1":{"i":)" + storage +
                R"(,"t":32,"s":{"c":2}}}})";
    objects += KeptEntry(10 + k, KeptObject(10 + k, 400020, std::nullopt,
                                            R"(,"st":{"i":)" + storage + "}" +
                                                RecyclerRun(KeptMs(30000 * (1 + k * 7 % 3)))));
  }
  const std::string scenes =
      R"({"so":{"i":1,"t":700,"sx":20,"sy":20,"n":50,"ic":{"i":3,"n":99,"g":{)" + storages +
      R"(}},"so":{)" + objects + "}}}";
  const std::vector<std::string> walked = RunEvents(scenes, /*inPass=*/false);
  EXPECT_EQ(RunEvents(scenes, /*inPass=*/true), walked);
  EXPECT_EQ(walked.size(), 3u * kRecyclers) << "each recycler's three runs";
  EXPECT_FALSE(refresh->ForceRefreshRequired());
}

}  // namespace
}  // namespace game
