// The recycler's runs: what a run yields and how long it lasts, a stack recycled item after item
// as the model advances, the undo of a finish, and a run whose follower cannot start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/recycling/sp_recycling_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo_sink.h"
#include "json/json_main.h"
#include "logging/log.h"
#include "support/fake_auto_refresh.h"
#include "support/log_capture.h"
#include "support/modules_user.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// Items: 30 yields 3 (5 on the offer list) over 60 s; 31 wears (30 at most) and yields 3 over
// 90 s; 32 stacks by 10 and yields 4 over 60 s; 33 has no recycling row; 34 wears with a maximum
// of 0 and yields 3 over 90 s. Recyclers: 400020
// without speed-up, 400021 with 0.5, 400023 with -1 (no finite time); 400022 is a building whose
// row has no recycler part. Boosts cost 0.1 crystals a second, at least 1.
constexpr const char* kRecyclingStatics =
    R"({"client_localization":{},"cr":{"r":[],"b":0.1,"m":1},)"
    R"("i":{"i":[{"i":30,"y":{"d":600000000,"t":3,"b":5}},)"
    R"({"i":31,"q":{"m":30},"y":{"d":900000000,"t":3,"b":5}},)"
    R"({"i":32,"t":{"m":10},"y":{"d":600000000,"t":4,"b":9}},{"i":33},)"
    R"({"i":34,"q":{"m":0},"y":{"d":900000000,"t":3,"b":5}}],)"
    R"("s":[{"i":4,"r":[{"i":0,"s":0,"e":9}]}]},)"
    R"("s":{"d":1,"s":[{"i":1,"x":{}},{"i":400020,"b":{"r":{"o":2}},"st":{"t":4}},)"
    R"({"i":400021,"b":{"r":{"o":2,"a":0.5}},"st":{"t":4}},{"i":400022,"b":{},"st":{"t":4}},)"
    R"({"i":400023,"b":{"r":{"o":2,"a":-1}},"st":{"t":4}}],)"
    R"("t":[{"i":700}],"v":[],"b":[],"r":[]}})";

// A fixed present for all runs. It is built from Unix milliseconds because the sector's JSON gives
// the times of a run in that unit.
const base::DateTime kRecyclingNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

// Turns an offset from now into the absolute time that the "f" and "u" of a run hold in the JSON.
int64_t RecyclingMs(int64_t offset) { return kRecyclingNow.ToUnixTimeMilliseconds() + offset; }

// The recycler 5 of the type, with the recycler part given, over storage 90 holding the items
// (a JSON map of storage items) in the slots (a JSON list).
std::string RecyclerSector(int32_t type, const std::string& recycler, const std::string& slots,
                           const std::string& items) {
  // The object's "st" part ties the recycler to storage 90. That storage is of type 4, whose one
  // range covers the slots 0 to 8, as its end of 9 is exclusive.
  return R"({"so":{"i":1,"t":700,"sx":20,"sy":20,"n":50,"ic":{"i":3,"n":91,"g":{"90":{"i":90,)"
         R"("y":4,"x":9,"t":)" +
         slots + R"(,"s":)" + items + R"(}}},"so":{"5":{"i":5,"t":)" + std::to_string(type) +
         R"(,"p":{"p":{"x":4,"y":4}},"st":{"i":90},"b":{"n":)" + recycler + "}}}}}";
}

// Works on the recycling wrapper directly, without commands or a server. Build sets up a sector
// from JSON, and the accessors then look into the same data that the wrapper changes.
class RecyclingRunsTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  RecyclingRunsTest() { statics->Set(test::ReadStaticData(kRecyclingStatics)); }
  // The player is made anew by each Build, so it may be null if a test never built one; the user
  // belongs to the bed and is always there.
  ~RecyclingRunsTest() override {
    if (player) player->Dispose();
    user->Dispose();
  }

  // May be called several times in a test. The old player is disposed of before the data under it
  // is replaced, and the model is pointed at the new one before the waiting events are delivered.
  void Build(const std::string& scenes) {
    if (player) player->Dispose();
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(scenes);
    data->MapData = json::FromJsonStr<std::shared_ptr<UserMapData>>(
        R"({"ss":{"o":{"i":7,"t":0},"s":1,"i":0}})");
    // The time that a Finish without a time of its own takes as the start of the next run.
    data->NormalizationTime = kRecyclingNow;
    player = std::make_shared<test::ModulesUser>(model, data);
    model.player = player;
    events->Deliver();
  }

  SpSceneWrapper& Sector() { return *player->Scenes()->Sector(); }
  std::shared_ptr<SceneObject> Recycler() { return Sector().Object(5); }
  // These accessors search again on each call, because Build replaces the whole data. A reference
  // taken before a Build must not be used after it.
  RecyclerObjectInfo& Info() { return *Recycler()->BuildingInfo->RecyclerInfo; }
  InventoryStorage& Storage() { return *Sector().Data()->Inventory->Storages[90]; }
  SpRecyclingWrapper& Recycling() { return *player->Recycling(); }

  // Runs every scene event due up to the bound, as the normalizer does, and answers their times
  // as offsets from now.
  std::vector<int64_t> RunDue(int64_t boundOffset) {
    std::vector<int64_t> times;
    const base::DateTime bound = kRecyclingNow + base::TimeSpan::FromMilliseconds(boundOffset);
    base::DateTime from = kRecyclingNow;
    // Asks again after every event, since handling one can create the next: the end of a run
    // starts another. The loop ends when nothing is due up to the bound.
    while (auto event = data->SceneData->GetNextEvent(model, bound)) {
      // Each event is given the time of the one before it, or now for the first.
      event->PostProcess(model, from);
      from = event->Time();
      times.push_back(from.ToUnixTimeMilliseconds() - kRecyclingNow.ToUnixTimeMilliseconds());
      // Stops after the eleventh event, so a run that is found again and again fails the test
      // instead of hanging it.
      if (times.size() > 10) break;
    }
    return times;
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<test::FakeAutoRefresh> refresh = std::make_shared<test::FakeAutoRefresh>();
  core::test::ScopedService<IAutoRefresh> refreshSlot{refresh};
  std::shared_ptr<test::ModulesUser> player;
};

// A run yields currency x wear left / greatest wear, rounded with halves away from zero and at
// least 1. Its length is the item's duration divided by 1 + speed-up. The undo must give back the
// item and clear the run.
TEST_F(RecyclingRunsTest, ARunYieldsTheItemsCurrencyByItsWearAndLastsItsShortenedDuration) {
  struct Row {
    const char* what;
    int32_t recyclerType;
    const char* offers;
    int32_t itemType;
    const char* item;
    int32_t currency;
    int64_t lastsMs;
  };
  // Item 31 yields 3 when unworn: with 15 of 30 left it is 1.5, so 2; with 3 of 30 left it is 0.3,
  // raised to 1. A maximum of 0 or a wear below 0 gives no usable share, and the full 3 is paid.
  // The speed-up row lasts 90 s / 1.5 = 60 s.
  const Row rows[] = {
      {"half worn: 1.5 rounds away from zero", 400020, "[]", 31, R"({"i":1,"t":31,"e":{"s":15}})",
       2, 90000},
      {"a tenth left: at least 1", 400020, "[]", 31, R"({"i":1,"t":31,"e":{"s":3}})", 1, 90000},
      {"without wear: the whole amount", 400020, "[]", 30, R"({"i":1,"t":30})", 3, 60000},
      {"a maximum of 0: the whole amount", 400020, "[]", 34, R"({"i":1,"t":34,"e":{"s":15}})", 3,
       90000},
      {"a wear below 0: the whole amount", 400020, "[]", 31, R"({"i":1,"t":31,"e":{"s":-6}})", 3,
       90000},
      {"on the offer list", 400020, "[30]", 30, R"({"i":1,"t":30})", 5, 60000},
      {"a speed-up of 0.5", 400021, "[]", 31, R"({"i":1,"t":31,"e":{"s":30}})", 3, 60000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Only the offers and the item differ between rows; the recycler has no progress, so Start is
    // what creates it.
    Build(RecyclerSector(row.recyclerType, std::string(R"({"i":)") + row.offers + "}",
                         R"([{"i":0,"m":1}])", std::string(R"({"1":)") + row.item + "}"));
    // Start returns the undo of its changes. It is held here to be run after the checks.
    const auto undo = Recycling().Start(static_cast<InventoryItemTypeId>(row.itemType), Recycler(),
                                        Sector(), kRecyclingNow);
    ASSERT_NE(Info().Progress, nullptr);
    EXPECT_EQ(static_cast<int32_t>(Info().Progress->TypeId), row.itemType);
    EXPECT_EQ(Info().Progress->SoftCurrency, row.currency);
    EXPECT_EQ(Info().Progress->From, kRecyclingNow);
    EXPECT_EQ(Info().Progress->Until,
              kRecyclingNow + base::TimeSpan::FromMilliseconds(row.lastsMs));
    EXPECT_EQ(Info().Progress->Completed, 0);
    // The item leaves the storage when the run starts and not when it ends, so it cannot be used
    // twice in between.
    EXPECT_TRUE(Storage().Items.empty()) << "the item is taken";

    undo->Undo(model);
    EXPECT_EQ(Info().Progress, nullptr);
    EXPECT_EQ(Storage().Items.size(), 1u) << "and given back";
  }
}

// A run lasts whole milliseconds, halves rounded away from zero; a length whose milliseconds do
// not fit a span's ticks, or that ends past the last date, is refused before anything changes.
TEST_F(RecyclingRunsTest, ARunLastsWholeMillisecondsAndALengthBeyondTheSpansIsRefused) {
  struct Row {
    const char* what;
    const char* ticks;         // the item's recycling time
    const char* acceleration;  // the recycler's speed-up
    int64_t lastsMs;           // or -1: refused
    const char* refusal;       // "overflow", or the range's parameter
  };
  // 10000 ticks make a millisecond, so 15000 are 1.5 ms. The long ones: 3e18 ticks are some 9500
  // years, which fit a span but not a date counted from now. 1e18 ticks are 1e14 ms; divided by 1
  // - 0.9 they become 1e15 ms, or 1e19 ticks, more than an int64 holds; divided by 1 - 0.99 they
  // become 1e16 ms.
  const Row rows[] = {
      {"1.5 ms rounds up", "15000", "0", 2, ""},
      {"1.4999 ms rounds down", "14999", "0", 1, ""},
      {"0.4999 ms lasts nothing", "4999", "0", 0, ""},
      {"3e14 ms ends past the last date", "3000000000000000000", "0", -1, "t"},
      {"1e15 ms does not fit a span", "1000000000000000000", "-0.9", -1, "seconds"},
      {"1e16 ms is out of the run's range", "1000000000000000000", "-0.99", -1, "seconds"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string text = kRecyclingStatics;
    const std::string item30 = R"({"d":600000000,"t":3,"b":5})";
    // Found by its values: item 32 has the same duration but another yield, so the match is item
    // 30's part alone.
    text.replace(text.find(item30), item30.size(),
                 std::string(R"({"d":)") + row.ticks + R"(,"t":3,"b":5})");
    const std::string speedUp = R"("a":0.5)";
    // The only speed-up of 0.5 belongs to the type 400021, which is the recycler built below.
    text.replace(text.find(speedUp), speedUp.size(), std::string(R"("a":)") + row.acceleration);
    statics->Set(test::ReadStaticData(text));
    Build(RecyclerSector(400021, R"({"i":[]})", R"([{"i":0,"m":1}])", R"({"1":{"i":1,"t":30}})"));
    const auto start = [&] {
      return Recycling().Start(static_cast<InventoryItemTypeId>(30), Recycler(), Sector(),
                               kRecyclingNow);
    };
    if (row.lastsMs >= 0) {
      const auto undo = start();
      ASSERT_NE(Info().Progress, nullptr);
      EXPECT_EQ(Info().Progress->Until,
                kRecyclingNow + base::TimeSpan::FromMilliseconds(row.lastsMs));
      // A run of 0 ms is a valid run with its end at its start, so it is checked like the others
      // and not taken as a refusal.
      continue;
    }
    // Stays "none" if nothing is thrown, which then fails against the expected parameter name.
    std::string refusal = "none";
    try {
      (void)start();
    } catch (const base::OverflowException&) {
      refusal = "overflow";
    } catch (const base::ArgumentOutOfRangeException& e) {
      refusal = e.ParamName();
    }
    EXPECT_EQ(refusal, row.refusal);
    // The length is worked out before the item is withdrawn, so a refusal leaves nothing to roll
    // back.
    EXPECT_EQ(Info().Progress, nullptr);
    EXPECT_EQ(Storage().Items.size(), 1u) << "nothing is taken";
  }
}

// Each end of a run credits 4 and takes the next item from the stack, starting it at the moment
// the last one ended. Three items thus end at 60, 120 and 180 s, however late the model is
// advanced.
TEST_F(RecyclingRunsTest, AStackIsRecycledItemAfterItemAsTheModelAdvances) {
  // The first of three was taken when the run started now; two wait in the storage.
  Build(RecyclerSector(400020,
                       R"({"r":1,"p":{"i":32,"t":4,"f":)" + std::to_string(RecyclingMs(0)) +
                           R"(,"u":)" + std::to_string(RecyclingMs(60000)) + R"(,"c":0}})",
                       R"([{"i":0,"m":1}])", R"({"1":{"i":1,"t":32,"s":{"c":2}}})"));
  // The bound is a second short of the run's end, so no event is due and the run stays as it was.
  EXPECT_THAT(RunDue(59000), ElementsAre()) << "nothing before the run's end";

  EXPECT_THAT(RunDue(60000), ElementsAre(60000));
  ASSERT_NE(Info().Progress, nullptr);
  EXPECT_EQ(Info().Progress->Completed, 1);
  EXPECT_EQ(Info().Progress->From, kRecyclingNow + base::TimeSpan::FromSeconds(60))
      << "from the previous item's end";
  // The recycler held 1 at the start and the first item adds 4.
  EXPECT_EQ(Info().SoftCurrency, 5);

  // The bound lies far beyond the third end; with the stack empty no fourth run is found.
  EXPECT_THAT(RunDue(600000), ElementsAre(120000, 180000));
  EXPECT_EQ(Info().Progress, nullptr) << "idle once the stack is gone";
  EXPECT_EQ(Info().SoftCurrency, 1 + 3 * 4);
  EXPECT_TRUE(Storage().Items.empty());
  // Running out of items is the ordinary end of a stack, so the server's state is not asked for.
  EXPECT_FALSE(refresh->ForceRefreshRequired());
}

TEST_F(RecyclingRunsTest, AFinishIsUndoneWholeAndAnnouncedBothWays) {
  // The run ends exactly now, with 3 items completed before it, 2 currency held and two items
  // waiting.
  Build(RecyclerSector(
      400020,
      R"({"r":2,"p":{"i":32,"t":4,"f":0,"u":)" + std::to_string(RecyclingMs(0)) + R"(,"c":3}})",
      R"([{"i":0,"m":1}])", R"({"1":{"i":1,"t":32,"s":{"c":2}}})"));
  // Held as a pointer, to check below that the undo puts back this very object and not an equal
  // copy.
  const std::shared_ptr<ItemRecyclingProgress> running = Info().Progress;

  const auto undo = Recycling().Finish(Recycler(), Sector(), /*andStartNext=*/true);
  // 2 held and 4 from the finished run.
  EXPECT_EQ(Info().SoftCurrency, 6);
  ASSERT_NE(Info().Progress, nullptr);
  // The count goes on from the finished run's 3 into the next one's record.
  EXPECT_EQ(Info().Progress->Completed, 4);
  EXPECT_EQ(Info().Progress->From, kRecyclingNow) << "at the model's normalization time";
  EXPECT_EQ(Storage().Items[1]->Count(), 1);

  undo->Undo(model);
  EXPECT_EQ(Info().SoftCurrency, 2);
  EXPECT_EQ(Info().Progress, running) << "the same run";
  EXPECT_EQ(Storage().Items[1]->Count(), 2);
  std::vector<std::string> tags;
  // Only the events of the scenes count here. The name is cut at the bracket, which leaves out the
  // arguments.
  for (const auto& name : events->Recorded()) {
    if (name.starts_with("ScenesWrapper")) tags.push_back(name.substr(0, name.find('(')));
  }
  // One announcement comes from the finish and one from its undo, so that a view follows the
  // object back as well.
  EXPECT_THAT(tags, ElementsAre("ScenesWrapper.OnObjectChanged", "ScenesWrapper.OnObjectChanged"));

  // Without a follower, and without asking for one, the recycler goes idle.
  (void)Recycling().Finish(Recycler(), Sector(), /*andStartNext=*/false);
  EXPECT_EQ(Info().Progress, nullptr);
  // Two items were waiting after the undo, and none may be taken when no next run was asked for.
  EXPECT_EQ(Storage().Items[1]->Count(), 2);
}

// An empty sink keeps no undo records, which must not alter what the finish does. The same sector
// is finished once with each kind of sink and the results are compared as JSON and as events.
TEST_F(RecyclingRunsTest, AFinishIntoAnEmptySinkMakesTheRecordedChangesAndEvents) {
  std::string recorded;
  std::vector<std::string> recordedEvents;
  // The recording run must come first: it fills in the state and the events that the second run is
  // measured against.
  for (const bool records : {true, false}) {
    SCOPED_TRACE(records ? "a recording sink" : "an empty sink");
    Build(RecyclerSector(
        400020,
        R"({"r":2,"p":{"i":32,"t":4,"f":0,"u":)" + std::to_string(RecyclingMs(0)) + R"(,"c":3}})",
        R"([{"i":0,"m":1}])", R"({"1":{"i":1,"t":32,"s":{"c":2}}})"));
    const std::string before = json::ToJsonStr(*data->SceneData);
    // Marks where the finish's own events begin, as the record also holds what was raised while
    // building.
    const size_t queued = events->Recorded().size();
    UndoSink<IGameplayModel> undo =
        records ? UndoSink<IGameplayModel>() : UndoSink<IGameplayModel>::Empty();
    Recycling().Finish(Recycler(), Sector(), kRecyclingNow, /*andStartNext=*/true, undo);
    const std::vector<std::string> all = events->Recorded();
    const std::vector<std::string> finishEvents(all.begin() + static_cast<std::ptrdiff_t>(queued),
                                                all.end());
    EXPECT_EQ(Info().SoftCurrency, 6);
    EXPECT_EQ(Storage().Items[1]->Count(), 1);
    if (records) {
      recorded = json::ToJsonStr(*data->SceneData);
      recordedEvents = finishEvents;
      undo.Undo(model);
      // The recording sink must bring the whole scene back, so the comparison covers all of its
      // data and not just the recycler.
      EXPECT_EQ(json::ToJsonStr(*data->SceneData), before);
    } else {
      // There is nothing to hand over from an empty sink, and that shows as null.
      EXPECT_EQ(undo.Take(), nullptr);
      EXPECT_EQ(json::ToJsonStr(*data->SceneData), recorded);
      EXPECT_EQ(finishEvents, recordedEvents);
    }
  }
}

// The next run takes the item that the storage's item list names first, once the withdrawal's
// check holds, over storages where a walk of the slots could pick another or none.
TEST_F(RecyclingRunsTest, TheNextRunTakesTheItemTheChecksAndTheItemListFind) {
  // Two steps decide on the next item: a check whether one can be withdrawn, then a pick of the
  // first match in the item list. The slot list's order counts, not the slot index: with item 1 in
  // slot 3 and item 2 in slot 0, item 1 is taken. If the check fails the recycler goes idle; if it
  // holds but the picked stack is empty, the withdrawal throws.
  const struct {
    const char* name;
    const char* slots;
    const char* items;
    const char* expected;  // the failure, the running type, the stacks' counts
  } cases[] = {
      {"the first listed, not the lowest index", R"([{"i":3,"m":1},{"i":0,"m":2}])",
       R"({"1":{"i":1,"t":32,"s":{"c":2}},"2":{"i":2,"t":32,"s":{"c":2}}})", "none, 32, 1:1 2:2"},
      {"a first stack emptied, held by a reservation: the list's first is taken and refused",
       R"([{"i":0,"m":1},{"i":1,"m":2}])",
       R"({"1":{"i":1,"t":32,"s":{"c":0},"r":{"r":[{"o":9,"x":1}]}},)"
       R"("2":{"i":2,"t":32,"s":{"c":3}}})",
       "Invalid items amount. Specified: 1, present: 0., 32, 1:0 2:3"},
      {"an index listed twice: the second slot's stack cannot be withdrawn",
       R"([{"i":0,"m":1},{"i":0,"m":2}])", R"({"1":{"i":1,"t":30},"2":{"i":2,"t":32,"s":{"c":2}}})",
       "none, idle, 1:1 2:2"},
      {"a slot outside every range fails as the check's walk does",
       R"([{"i":0,"m":1},{"i":12,"m":2}])",
       R"({"1":{"i":1,"t":32,"s":{"c":2}},"2":{"i":2,"t":30}})",
       "Range with index '12' was not found., 32, 1:2 2:1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build(RecyclerSector(
        400020,
        R"({"r":2,"p":{"i":32,"t":4,"f":0,"u":)" + std::to_string(RecyclingMs(0)) + R"(,"c":3}})",
        c.slots, c.items));
    std::string outcome = "none";
    // The empty sink takes no undo records, so what the counts show after a failure is what the
    // finish itself left behind.
    UndoSink<IGameplayModel> none = UndoSink<IGameplayModel>::Empty();
    try {
      Recycling().Finish(Recycler(), Sector(), kRecyclingNow, /*andStartNext=*/true, none);
    } catch (const std::exception& e) {
      outcome = e.what();
    }
    // After a throw this still shows the type 32, as the finished run stays in place when its
    // follower fails.
    outcome += Info().Progress
                   ? ", " + std::to_string(static_cast<int32_t>(Info().Progress->TypeId))
                   : std::string(", idle");
    // Both items can be read in every case, since no case takes the last unit of a stack and so
    // none removes an item from the storage.
    outcome += ", 1:" + std::to_string(Storage().Items[1]->Count()) +
               " 2:" + std::to_string(Storage().Items[2]->Count());
    EXPECT_EQ(outcome, c.expected);
  }
}

// Within a normalization pass, a finish starts the next run over its recycler's type row and its
// item's row as they are now, and over the static data the pass read first; the next pass reads
// the data afresh.
TEST_F(RecyclingRunsTest, AFinishInAPassTakesTheRowsOfItsTypesAndEachPassesStaticData) {
  // Two items of type 32, one of 30 and one half-worn 31, so that the type of the next run can be
  // changed between finishes and still find an item.
  Build(RecyclerSector(
      400020,
      R"({"r":0,"p":{"i":32,"t":4,"f":0,"u":)" + std::to_string(RecyclingMs(0)) + R"(,"c":0}})",
      R"([{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3}])",
      R"({"1":{"i":1,"t":32,"s":{"c":2}},"2":{"i":2,"t":30},"3":{"i":3,"t":31,"e":{"s":15}}})"));
  UndoSink<IGameplayModel> none = UndoSink<IGameplayModel>::Empty();
  // The next run's type, currency and length in ms after a finish.
  const auto finish = [&] {
    // Every finish uses the same time, so the run's end less now is its whole length, whatever ran
    // before.
    Recycling().Finish(Recycler(), Sector(), kRecyclingNow, /*andStartNext=*/true, none);
    if (!Info().Progress) return std::string("idle");
    return std::to_string(static_cast<int32_t>(Info().Progress->TypeId)) + " " +
           std::to_string(Info().Progress->SoftCurrency) + " " +
           std::to_string(
               static_cast<int64_t>((Info().Progress->Until - kRecyclingNow).TotalMilliseconds()));
  };
  {
    // Rows looked up may be reused while the scope lives. The reuse must go by the type, since
    // both the recycler's and the item's types change within this pass.
    const NormalizationPassScope pass;
    // The type 400020 has no speed-up: the full 60 s, and 4 currency.
    EXPECT_EQ(finish(), "32 4 60000");
    Recycler()->TypeId = static_cast<SceneObjectTypeId>(400021);
    // 60 s / 1.5 = 40 s. A row kept from the previous finish would still give 60 s. This takes the
    // last item of type 32.
    EXPECT_EQ(finish(), "32 4 40000") << "the recycler's new type's speed-up";
    // The next run is looked for by the finished run's type, so changing it here leads the finish
    // to the worn item.
    Info().Progress->TypeId = static_cast<InventoryItemTypeId>(31);
    // Half of 3 is 1.5, rounded to 2, and 90 s / 1.5 = 60 s.
    EXPECT_EQ(finish(), "31 2 60000") << "the worn item's row";
  }
  std::string statics2 = kRecyclingStatics;
  const std::string item30 = R"({"i":30,"y":{"d":600000000,"t":3,"b":5}})";
  statics2.replace(statics2.find(item30), item30.size(),
                   R"({"i":30,"y":{"d":300000000,"t":7,"b":9}})");
  // Replaced after the first pass has ended. A pass keeps to the data it read first, so only a new
  // scope is sure to see this.
  statics->Set(test::ReadStaticData(statics2));
  Info().Progress->TypeId = static_cast<InventoryItemTypeId>(30);
  const NormalizationPassScope next;
  // The new row lasts 30 s, which the speed-up makes 20 s, and yields 7.
  EXPECT_EQ(finish(), "30 7 20000") << "the new static data's row";
  // The single item of type 30 is in use by then, so nothing is left to start.
  EXPECT_EQ(finish(), "idle");
}

// A finish into an empty sink may write the next run into the finished run's record: never
// into one held elsewhere, and a start that fails leaves the finished run as it was.
TEST_F(RecyclingRunsTest, AFinishedRunsRecordStaysAsItWasWhenHeldOrWhenTheNextStartFails) {
  const std::string running =
      R"({"r":2,"p":{"i":32,"t":4,"f":0,"u":)" + std::to_string(RecyclingMs(0)) + R"(,"c":3}})";
  Build(
      RecyclerSector(400020, running, R"([{"i":0,"m":1}])", R"({"1":{"i":1,"t":32,"s":{"c":2}}})"));
  // This second owner is what forbids reusing the record: writing the next run into it would
  // change it under its holder.
  const std::shared_ptr<ItemRecyclingProgress> held = Info().Progress;
  const std::string finished = json::ToJsonStr(*held);
  UndoSink<IGameplayModel> none = UndoSink<IGameplayModel>::Empty();
  Recycling().Finish(Recycler(), Sector(), kRecyclingNow, /*andStartNext=*/true, none);
  // Compared by content, since the pointer would stay the same even if the record had been
  // overwritten.
  EXPECT_EQ(json::ToJsonStr(*held), finished);
  ASSERT_NE(Info().Progress, nullptr);
  // The new run has a record of its own, counting on from 3.
  EXPECT_EQ(Info().Progress->Completed, 4);
  EXPECT_EQ(Info().Progress->Until, kRecyclingNow + base::TimeSpan::FromSeconds(60));

  // The first stack is emptied but reserved: its withdrawal fails.
  Build(RecyclerSector(400020, running, R"([{"i":0,"m":1},{"i":1,"m":2}])",
                       R"({"1":{"i":1,"t":32,"s":{"c":0},"r":{"r":[{"o":9,"x":1}]}},)"
                       R"("2":{"i":2,"t":32,"s":{"c":3}}})"));
  // Only the text is kept and no second pointer, so here the record is free to be reused. The
  // failure must still leave it as it was.
  const std::string before = json::ToJsonStr(*Info().Progress);
  // The check finds the 3 items of the second stack, but the pick is the empty, reserved first
  // one, so the withdrawal throws and Finish lets the exception through.
  EXPECT_THROW(Recycling().Finish(Recycler(), Sector(), kRecyclingNow, /*andStartNext=*/true, none),
               core::LogicException);
  ASSERT_NE(Info().Progress, nullptr);
  EXPECT_EQ(json::ToJsonStr(*Info().Progress), before);
  // Still the 2 from before: the finished run is not credited when the finish fails in this way.
  EXPECT_EQ(Info().SoftCurrency, 2);
}

TEST_F(RecyclingRunsTest, ARecyclerCanStartOnlyWhatItsRegularSlotsHold) {
  Build(RecyclerSector(400020, "{}", R"([{"i":0,"m":1}])", R"({"1":{"i":1,"t":30}})"));
  // Item 30 lies in slot 0 and has a recycling part. Item 32 has the part but is not in the
  // storage, and 99 is unknown to the static data; both are answered with false, without an
  // exception.
  EXPECT_TRUE(Recycling().CanStart(InventoryItemTypeId{30}, *Recycler(), Sector()));
  EXPECT_FALSE(Recycling().CanStart(InventoryItemTypeId{32}, *Recycler(), Sector()));
  EXPECT_FALSE(Recycling().CanStart(InventoryItemTypeId{99}, *Recycler(), Sector())) << "no row";
  // Start does not rely on a CanStart made before it. It fails by itself, with code 0 and the
  // item's id in the message, and changes nothing.
  try {
    (void)Recycling().Start(InventoryItemTypeId{32}, Recycler(), Sector(), kRecyclingNow);
    ADD_FAILURE() << "started without the item";
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 0);
    EXPECT_STREQ(e.what(), "Item with id '32' was not found.");
  }
  EXPECT_EQ(Info().Progress, nullptr);
  EXPECT_EQ(Storage().Items.size(), 1u);
}

// During normalization a failed follower must not stop the model from advancing. The event credits
// the finished run, clears it, logs the error and asks for the server's state, as the local one
// may no longer agree with it.
TEST_F(RecyclingRunsTest, ARunWhoseFollowerCannotStartStillEndsAndAsksForTheServersState) {
  // The object has a recycler part but its row none: the next run fails to start.
  Build(RecyclerSector(
      400022, R"({"r":0,"p":{"i":30,"t":3,"f":0,"u":)" + std::to_string(RecyclingMs(100)) + "}}",
      R"([{"i":0,"m":1}])", R"({"1":{"i":1,"t":30}})"));
  test_support::LogCapture logs;
  // The cleared run is no longer due, so the event is not found a second time. If it stayed, the
  // loop would meet it again at the same time.
  EXPECT_THAT(RunDue(1000), ElementsAre(100)) << "found once";
  EXPECT_EQ(Info().Progress, nullptr);
  // The recycler held 0 and the finished run was worth 3.
  EXPECT_EQ(Info().SoftCurrency, 3);
  EXPECT_EQ(Storage().Items.size(), 1u) << "the item stays";
  // In contrast to a stack that simply runs out, where no refresh is asked for.
  EXPECT_TRUE(refresh->ForceRefreshRequired());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "NEventRecycle: object 5"));
}

// The price is the time saved x 0.1 crystals. For the run alone that is 30 s, so 3; with all it is
// 30 + 2 x 60 = 150 s, so 15.
TEST_F(RecyclingRunsTest, ABoostIsPricedByTheRestOfTheRunAndWithAllByTheItemsWaiting) {
  Build(RecyclerSector(
      400020,
      R"({"r":0,"p":{"i":32,"t":4,"f":0,"u":)" + std::to_string(RecyclingMs(30000)) + R"(,"c":0}})",
      R"([{"i":0,"m":1}])", R"({"1":{"i":1,"t":32,"s":{"c":2}}})"));
  EXPECT_EQ(Recycling().BoostPrice(*Recycler(), false).Crystals, 3) << "30 s left";
  EXPECT_EQ(Recycling().BoostPrice(*Recycler(), true).Crystals, 15) << "and two runs of 60 s";

  // Without a run the price is zero, even though two items wait and a boost otherwise costs at
  // least 1.
  Info().Progress = nullptr;
  const Resources idle = Recycling().BoostPrice(*Recycler(), true);
  EXPECT_EQ(idle.Crystals, 0);
  EXPECT_EQ(idle.SoftCurrency, 0);
}

// A speed-up of -1 makes the divisor 1 + speed-up zero. Start, called directly, passes the error
// to its caller, while Finish logs it, keeps the credit and leaves the recycler idle.
TEST_F(RecyclingRunsTest, ARunOfNoFiniteTimeIsRefusedAndAFinishThenGoesIdle) {
  Build(RecyclerSector(
      400023,
      R"({"r":0,"p":{"i":32,"t":4,"f":0,"u":)" + std::to_string(RecyclingMs(0)) + R"(,"c":0}})",
      R"([{"i":0,"m":1}])", R"({"1":{"i":1,"t":32,"s":{"c":2}}})"));
  EXPECT_THROW((void)Recycling().Start(static_cast<InventoryItemTypeId>(32), Recycler(), Sector(),
                                       kRecyclingNow),
               base::InvalidOperationException);
  // Capturing begins after the refused Start, so the message checked below comes from Finish.
  test_support::LogCapture logs;
  (void)Recycling().Finish(Recycler(), Sector(), /*andStartNext=*/true);
  EXPECT_EQ(Info().Progress, nullptr);
  EXPECT_EQ(Info().SoftCurrency, 4) << "the finished run is credited";
  // This covers both calls: neither the refused Start nor the Finish took an item for a run that
  // could not begin.
  EXPECT_EQ(Storage().Items[1]->Count(), 2) << "no item is taken";
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Invalid recycling time of '32'"));
}

}  // namespace
}  // namespace game
