// The main-quest window's frame after a burst of goal tracking: the window open at its challenge
// tab over the tests' signed-in new player in the home sector with 60 challenges (15 each of
// daily, craft, kill and build, one to three goal entries each), three opened daily cards of three
// challenges, the challenge points short of the points chest, the challenges, loyalty and session
// chest settings on, every cell of the four challenge lists enabled as its view would enable it.
//
// One iteration: untimed, a tracking burst under one edit guard as a normalization step runs it:
// 200 game events (kills, crafts, collected resources and builds) reported through the challenges'
// tracking as their callers report them, advancing four challenges of each category (16 in all),
// and the points moved by one; the required counts are out of reach, so nothing completes. Timed,
// the frame's model step (the queued OnChallengeChanged and OnChanged dispatched, the refresh
// pass, the to-view dispatch). Untimed, the burst undone and its frame. The changed-rows baseline
// does the same burst and times only what a refresh cannot avoid: the 16 cells whose challenges
// changed filled again under the read guard, the panel's points set again, and the dispatch of
// what they push (the tab badges change only with a completion, which the burst never makes).
//
// Checked once before timing, after a burst and its frame: nothing is logged, every cell shows its
// challenge's progress, each list's order equals a sort of the model's challenges of its tab by the
// tabs' keys, the window's other members (tabs, chest, timers) are those of before the burst, and
// beside the lists' own twins the full pass queues every twin the baseline does (a baseline run
// after the full pass queues none; what the full pass queues beyond them is counted, not refused),
// counted as twins_full_pass and twins_baseline.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/challenges_settings.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/loyalty_programs/loyalty_program_settings.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/session_chests/session_chests_settings.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo_sink.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/challenge_chest/challenge_extension.h"
#include "game/view_models/modules/challenge_chest/challenge_list_view_model.h"
#include "game/view_models/modules/challenge_chest/challenges_view_model.h"
#include "game/view_models/modules/challenge_chest/player_challenges.h"
#include "game/view_models/modules/main_quest/main_quest_view_model.h"
#include "game/view_models/modules/main_quest/navigation/main_quest_form_navigation.h"
#include "json/json_main.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/recording_tooltip_service.h"
#include "view_models/form_bench_bed.h"

namespace {

using namespace game;

constexpr int32_t kPerCategory = 15;
constexpr int32_t kAdvanced = 4;  // of each category
constexpr int32_t kCards = 3;
constexpr int32_t kBurstEvents = 200;
constexpr int32_t kStartPoints = 20;
constexpr int32_t kChestPoints = 30;
// Out of reach of any number of bursts a run makes.
constexpr int32_t kRequired = 1'000'000'000;

// The challenge types of the four categories, in the categories' order.
constexpr int32_t kBuildType = 9001;
constexpr int32_t kCraftType = 9002;
constexpr int32_t kKillType = 9003;
constexpr int32_t kDailyType = 9004;
// What the burst reports (the "hit" types) and what no event reports (the "miss" types): items
// of the served set, and its first two mobs and buildings.
constexpr int32_t kHitItem = 3;
constexpr int32_t kMissItem = 6;

struct ObjectTypes {
  int32_t hitMob = 0;
  int32_t missMob = 0;
  int32_t hitBuilding = 0;
  int32_t missBuilding = 0;
};

ObjectTypes ServedObjectTypes() {
  ObjectTypes types;
  std::vector<int32_t> mobs;
  std::vector<int32_t> buildings;
  const auto data = test::ServedStaticData();
  for (const auto& type :
       data->UserScene->Objects.value_or(std::vector<std::shared_ptr<SceneObjectType>>{})) {
    if (type && type->IsMob()) mobs.push_back(static_cast<int32_t>(type->Id));
    if (type && type->IsBuilding()) buildings.push_back(static_cast<int32_t>(type->Id));
  }
  if (mobs.size() >= 2 && buildings.size() >= 2) {
    types = {mobs[0], mobs[1], buildings[0], buildings[1]};
  }
  return types;
}

// Found once: the served set is read anew by every bed.
const ObjectTypes& Types() {
  static const ObjectTypes types = ServedObjectTypes();
  return types;
}

// The goal entries of challenge `j` of a category: the first one the burst meets for the first
// four challenges, the others (one to three entries in all) never met.
std::string Entries(int32_t j, const std::function<std::string(bool)>& entry) {
  std::string text = "[" + entry(j < kAdvanced);
  for (int32_t e = 1; e <= j % 3; ++e) text += "," + entry(false);
  return text + "]";
}

std::string Counted(int32_t type) {
  return R"({"t":)" + std::to_string(type) + R"(,"r":)" + std::to_string(kRequired) + "}";
}

std::string ChallengesJson() {
  std::string list;
  int32_t id = 1;
  const auto add = [&](int32_t type, const std::string& goal) {
    list += (list.empty() ? "" : ",") + std::string(R"({"i":)") + std::to_string(id++) +
            R"(,"t":)" + std::to_string(type) + "," + goal + "}";
  };
  for (int32_t j = 0; j < kPerCategory; ++j) {
    add(kDailyType, R"("d":{"g":{"c":{"i":)" + Entries(j, [](bool hit) {
                      return Counted(hit ? kHitItem : kMissItem);
                    }) + "}}}");
    add(kCraftType, R"("c":{"g":{"i":)" + Entries(j, [](bool hit) {
                      return Counted(hit ? kHitItem : kMissItem);
                    }) + "}}");
    add(kKillType, R"("k":{"g":{"n":)" + Entries(j, [](bool hit) {
                     return Counted(hit ? Types().hitMob : Types().missMob);
                   }) + "}}");
    // A build goal's entries are met once: the hit entry beside a missed one keeps it open.
    add(kBuildType, R"("b":{"g":{"o":[{"t":)" +
                        std::to_string(j < kAdvanced ? Types().hitBuilding : Types().missBuilding) +
                        R"(},{"t":)" + std::to_string(Types().missBuilding) + "}]}}");
  }
  std::string cards;
  for (int32_t card = 0; card < kCards; ++card) {
    std::string challenges;
    for (int32_t k = 0; k < 3; ++k) {
      challenges += (challenges.empty() ? "" : ",") + std::string(R"({"i":)") +
                    std::to_string(id++) + R"(,"t":)" + std::to_string(kDailyType) +
                    R"(,"d":{"g":{"x":{"r":)" + std::to_string(kRequired) + "}}}}";
    }
    cards += (cards.empty() ? "" : ",") + std::string(R"({"i":)") + std::to_string(200 + card) +
             R"(,"o":1,"c":[)" + challenges + "]}";
  }
  return R"({"n":)" + std::to_string(id) + R"(,"p":)" + std::to_string(kStartPoints) +
         R"(,"e":{"r":0,"i":1},"c":[)" + list + R"(],"d":{"c":[)" + cards + "]}}";
}

// The progress a challenge's cell shows: its goal's done count, or for a build challenge its
// completion (a build goal's entries show in the cell's tasks).
double Shown(const Challenge& challenge) {
  if (challenge.IsBuild()) return challenge.TryIsCompleted().value_or(false) ? 1 : 0;
  const auto progress = ChallengeExtension::Progress(challenge);
  return progress ? progress->first : -1;
}

class QuestWindowBed final : public bench::FormBenchBed {
 public:
  QuestWindowBed() {
    adjustWorld = [](UserGameData& data) {
      data.ChallengesData =
          json::FromJsonStr<std::shared_ptr<UserChallengesData>>(ChallengesJson());
    };
  }

  // Empty when the bed stands; else what it lacks.
  std::string Start() {
    if (Types().hitMob == 0) return "the served set lacks two mobs or two buildings";
    SetUp();
    PutSettings();
    AddStatics();
    navigation = std::make_shared<MainQuestFormNavigation>(MainQuestFormTabs::ChallengeForm);
    navigation->Open();
    Frame();
    window = std::make_shared<MainQuestViewModel>();
    window->SetNavigation(navigation);
    window->Enable();
    for (int i = 0; i < 4; ++i) Frame();
    const auto& panel = *window->DailyChallenges;
    // The tab bodies are root view models of their own views, each enabled by its view.
    const std::vector<std::shared_ptr<core::IViewModel>> bodies = {panel.Daily, panel.Kill,
                                                                   panel.Craft, panel.Build};
    for (const auto& body : bodies) {
      if (!body->Enabled()) body->Enable();
    }
    Edit([](CompositeModel& model) { model.User().Challenges()->OnChanged.Enqueue(); });
    for (int i = 0; i < 2; ++i) Frame();
    bench::EnableRows(panel.Daily->Items);
    bench::EnableRows(panel.Kill->Items);
    bench::EnableRows(panel.Craft->Items);
    bench::EnableRows(panel.Build->Items);
    for (int i = 0; i < 4; ++i) Frame();
    const int32_t cells = panel.Daily->Items.Count() + panel.Kill->Items.Count() +
                          panel.Craft->Items.Count() + panel.Build->Items.Count();
    if (cells != 4 * kPerCategory) {
      return "the window shows " + std::to_string(cells) + " cells (daily " +
             std::to_string(panel.Daily->Items.Count()) + ", kill " +
             std::to_string(panel.Kill->Items.Count()) + ", craft " +
             std::to_string(panel.Craft->Items.Count()) + ", build " +
             std::to_string(panel.Build->Items.Count()) + ")";
    }
    return {};
  }

  void Stop() {
    burst.reset();
    changed.clear();
    if (navigation) navigation->Close();
    Frame();
    if (window) window->Disable();
    window.reset();
    TearDown();
  }

  // The burst under one edit guard, its undo state kept for Undo.
  void Burst() {
    Edit([this](CompositeModel& model) {
      UndoSink<IGameplayModel> sink;
      auto& challenges = *model.User().Challenges();
      const SceneWrapper& scene = *model.User().Scenes()->Current();
      const auto weapon = static_cast<InventoryItemTypeId>(11);
      for (int32_t i = 0; i < kBurstEvents; ++i) {
        switch (i % 4) {
          case 0:
            sink.Save(challenges.Track([&](Tracking& t) {
              return t.Killed(scene, static_cast<SceneObjectTypeId>(Types().hitMob), weapon);
            }));
            break;
          case 1:
            sink.Save(challenges.Track([](Tracking& t) { return t.Crafted(kHitItem, 1); }));
            break;
          case 2:
            sink.Save(challenges.Track([](Tracking& t) { return t.Collected(kHitItem, 1); }));
            break;
          default:
            sink.Save(challenges.Track([](Tracking& t) {
              return t.Built(static_cast<SceneObjectTypeId>(Types().hitBuilding));
            }));
            break;
        }
      }
      sink.Save(challenges.ChangePoints(1));
      challenges.OnChanged.Enqueue();
      burst = sink.Take();
    });
  }

  // The burst taken back, its frame run.
  void Undo() {
    Edit([this](CompositeModel& model) {
      if (burst) burst->Undo(model);
      model.User().Challenges()->OnChanged.Enqueue();
    });
    burst.reset();
    ModelStep();
  }

  int32_t QueueListTwins() {
    const int32_t before = toViewQueue->Count();
    bench::FormBenchBed::QueueListTwins(*window);
    return toViewQueue->Count() - before;
  }

  // What a refresh after the burst cannot avoid, and the dispatch of what it pushes; returns how
  // many twins it queued. The burst's events wait for the next frame.
  int32_t Baseline() {
    {
      auto guard = Read();
      for (const auto& cell : changed) cell->Set(guard, cell->Id());
      const auto* challenges = PlayerChallenges(*guard.Model());
      const int32_t points = challenges->Points();
      const int32_t required = challenges->Chest().Points();
      auto& panel = *window->DailyChallenges;
      panel.CurrentProgress.Set(points);
      panel.CurrentSliderProgress.Set(points < required ? points : required);
    }
    const int32_t queued = toViewQueue->Count();
    toViewQueue->Dispatch();
    toViewModelQueue->Dispatch();
    return queued;
  }

  // Empty when every cell shows its challenge's progress and every list's order is the tabs'
  // sort of the model's challenges; else what differs.
  std::string CheckLists() {
    auto guard = Read();
    const auto& model = *guard.Model();
    const auto* challenges = PlayerChallenges(model);
    const auto& panel = *window->DailyChallenges;
    std::string failure;
    const auto check = [&](const char* name, const auto& list, bool (*lists)(const Challenge&),
                           bool visitBeforeKill, bool sorted) {
      std::vector<const Challenge*> listed;
      for (const auto& c : challenges->All()) {
        if (c && lists(*c)) listed.push_back(c.get());
      }
      std::vector<int32_t> expected;
      if (sorted) {
        expected = SortedChallengeIds(listed, *statics, visitBeforeKill);
      } else {
        for (const auto* c : listed) expected.push_back(c->Id);
      }
      std::vector<int32_t> shown;
      for (const auto& cell : list) {
        shown.push_back(cell->Id());
        const auto challenge = challenges->One(cell->Id());
        if (!challenge || cell->ProgressCurrent.Value() != Shown(*challenge)) {
          failure += std::string(name) + " cell " + std::to_string(cell->Id()) + " shows " +
                     std::to_string(cell->ProgressCurrent.Value()) + "; ";
        }
      }
      if (!sorted) std::sort(shown.begin(), shown.end());
      if (shown != expected) failure += std::string(name) + " list out of order; ";
    };
    check(
        "daily", panel.Daily->Items, [](const Challenge& c) { return c.IsDaily(); }, false, true);
    check(
        "kill", panel.Kill->Items, [](const Challenge& c) { return c.IsKill(); }, true, true);
    check(
        "craft", panel.Craft->Items, [](const Challenge& c) { return c.IsCraft(); }, false, true);
    check(
        "build", panel.Build->Items, [](const Challenge& c) { return c.IsBuild(); }, false, false);
    return failure;
  }

  // The window's members a burst leaves alone: its tabs and the panel's chest, tabs and timer.
  std::string OtherMembers() const {
    const auto& panel = *window->DailyChallenges;
    const auto textOf = [](const core::StringProperty& p) { return p.Value().value_or(""); };
    std::string text = textOf(panel.ChestName) + "|" + textOf(panel.BannerName) + "|" +
                       textOf(panel.TabDescription) + "|" + textOf(panel.TabTimer) + "|" +
                       std::to_string(panel.NeedProgress.Value()) + "|" +
                       std::to_string(panel.SelectedTabIndex.Value()) + "|" +
                       std::to_string(window->SelectedTabIndex.Value());
    const core::Collection<TabButtonViewModel>& windowTabs = window->Tabs;
    for (const auto* tabs : {&windowTabs, &panel.Tabs}) {
      for (const auto& tab : *tabs) {
        text += "|" + std::to_string(tab->Id()) + ":" + std::to_string(tab->Count.Value()) + ":" +
                (tab->HasReward.Value() ? "r" : "") + (tab->ShowMark.Value() ? "m" : "");
      }
    }
    return text;
  }

  // The cells of the challenges the burst advances, found once the lists hold their order.
  void FindChanged() {
    changed.clear();
    auto guard = Read();
    const auto* challenges = PlayerChallenges(*guard.Model());
    const auto advanced = [&](int32_t id) {
      const auto challenge = challenges->One(id);
      return challenge && ChallengeExtension::Progress(*challenge)
                                  .value_or(ChallengeExtension::ProgressPair{}) != before.at(id);
    };
    const auto& panel = *window->DailyChallenges;
    for (const auto& cell : panel.Daily->Items) {
      if (advanced(cell->Id())) changed.push_back(cell);
    }
    for (const auto& cell : panel.Kill->Items) {
      if (advanced(cell->Id())) changed.push_back(cell);
    }
    for (const auto& cell : panel.Craft->Items) {
      if (advanced(cell->Id())) changed.push_back(cell);
    }
    for (const auto& cell : panel.Build->Items) {
      if (advanced(cell->Id())) changed.push_back(cell);
    }
  }

  // Every challenge's progress now, for FindChanged.
  void KeepProgress() {
    before.clear();
    auto guard = Read();
    for (const auto& c : PlayerChallenges(*guard.Model())->All()) {
      before[c->Id] = ChallengeExtension::Progress(*c).value_or(ChallengeExtension::ProgressPair{});
    }
  }

  size_t Changed() const { return changed.size(); }

 private:
  // Every tab's switch on, so that every tab rule runs.
  void PutSettings() {
    auto challengesOn = std::make_shared<ChallengesSettings>();
    challengesOn->Enabled = true;
    challengesOn->NewDailyChallengesEnabled = true;
    serverSettings->Put(challengesOn);
    auto loyalty = std::make_shared<LoyaltyProgramSettings>();
    loyalty->Enabled = true;
    loyalty->NewWeeklyProgramEnabled = true;
    serverSettings->Put(loyalty);
    auto chests = std::make_shared<SessionChestsSettings>();
    chests->Enabled = true;
    serverSettings->Put(chests);
  }

  // The four challenge types and the points chest beside the served rows.
  void AddStatics() {
    auto data = std::make_shared<StaticData>(*statics->Data());
    auto& rows = data->Challenges;
    for (int32_t category = 1; category <= 4; ++category) {
      rows->All.push_back(json::FromJsonStr<std::shared_ptr<ChallengeType>>(
          R"({"i":)" + std::to_string(9000 + category) + R"(,"g":)" + std::to_string(category) +
          R"(,"r":{"p":5}})"));
    }
    rows->InitialRewardsPool = *json::FromJsonStr<ChallengeRewardsPool>(
        R"({"e":[{"i":1,"p":)" + std::to_string(kChestPoints) + R"(,"r":1}]})");
    statics->Set(data);
  }

  std::shared_ptr<MainQuestFormNavigation> navigation;
  std::shared_ptr<MainQuestViewModel> window;
  std::vector<std::shared_ptr<BaseChallengeItemViewModel>> changed;
  UndoStatePtr<IGameplayModel> burst;
  std::unordered_map<int32_t, ChallengeExtension::ProgressPair> before;
  // The craft and build cells' tooltips.
  core::test::ScopedService<core::ITooltipService> _tooltipSlot{
      std::make_shared<core::test::RecordingTooltipService>()};
};

// Starts the bed and checks it before timing; false (the benchmark skipped) when it fails.
bool StartQuestBed(QuestWindowBed& bed, benchmark::State& state) {
  std::string failure = bed.Start();
  if (failure.empty()) {
    const int32_t idle = bed.ModelStep();
    const std::string members = bed.OtherMembers();
    bed.KeepProgress();
    test_support::LogCapture logs;
    bed.Burst();
    const int32_t lists = bed.QueueListTwins();
    const int32_t full = bed.ModelStep() - lists;
    // A cell that cannot show its challenge logs why: the world must give none a reason.
    for (const auto& log : logs.Logs()) failure += "logged \"" + log.Message + "\"; ";
    bed.FindChanged();
    failure += bed.CheckLists();
    if (bed.OtherMembers() != members) failure += "a member beside the lists changed; ";
    const int32_t afterFull = bed.QueueListTwins() == lists ? bed.Baseline() - lists : -1;
    bed.Undo();
    bed.Burst();
    const int32_t baseline = bed.QueueListTwins() == lists ? bed.Baseline() - lists : -1;
    bed.ModelStep();
    bed.Undo();
    if (bed.Changed() != 4 * kAdvanced) {
      failure += "the burst advanced " + std::to_string(bed.Changed()) + " challenges; ";
    }
    // The full pass queues every twin the baseline does (none is left for a baseline after it);
    // what it queues beyond them is counted, not refused.
    if (idle != 0 || full <= 0 || baseline <= 0 || full < baseline || afterFull != 0) {
      failure += "an idle frame queued " + std::to_string(idle) + " twins, the full pass " +
                 std::to_string(full) + " beside the lists', the baseline " +
                 std::to_string(baseline) + ", the baseline after the full pass " +
                 std::to_string(afterFull);
    }
    if (failure.empty()) {
      state.counters["twins_full_pass"] = full;
      state.counters["twins_baseline"] = baseline;
      state.counters["cells"] = 4 * kPerCategory;
    }
  }
  if (failure.empty()) return true;
  state.SkipWithError(failure.c_str());
  bed.Stop();
  return false;
}

// One burst an iteration; timed, the frame's model step (`fullPass`) or the baseline's steps,
// whose burst's events the untimed frame after them takes.
void RunBursts(benchmark::State& state, bool fullPass) {
  QuestWindowBed bed;
  if (!StartQuestBed(bed, state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    bed.Burst();
    state.ResumeTiming();
    benchmark::DoNotOptimize(fullPass ? bed.ModelStep() : bed.Baseline());
    state.PauseTiming();
    if (!fullPass) bed.ModelStep();
    bed.Undo();
    state.ResumeTiming();
  }
  bed.Stop();
}

void BM_QuestWindowAfterTrackingBurst(benchmark::State& state) { RunBursts(state, true); }
BENCHMARK(BM_QuestWindowAfterTrackingBurst)->Unit(benchmark::kMicrosecond);

void BM_QuestWindowAfterTrackingBurstChangedRows(benchmark::State& state) {
  RunBursts(state, false);
}
BENCHMARK(BM_QuestWindowAfterTrackingBurstChangedRows)->Unit(benchmark::kMicrosecond);

}  // namespace
