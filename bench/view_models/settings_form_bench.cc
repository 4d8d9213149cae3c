// The language switch with the whole settings form open: the tests' signed-in new player with 20
// news items (12 unread), eight benches in the sector, a bought status offer with its five
// effects on the hero, the home sector applying four effects, and both development tables
// reaching past the sector's levels; the form over the real localization service reading the
// shipped tables, its five tabs and every row of their lists enabled as a view enables them. One
// iteration: untimed, the service switched to the other shipped table ("en" and "de" in turn);
// timed, every enabled refreshable view model of the form marked dirty and the frame's model step
// (the refresh pass and the dispatch to the views).
//
// Checked once before timing: the form's text members whose English text is a key's text that
// the German table gives differently all show a German text of such a key after the switch and
// none their English text, the same back again; every member shows, after each switch back and
// forth, the very text it showed in that language before; and a frame after the pass with nothing
// dirty queues no twin. N (`texts`) counts the members whose text the switch changes: the keys'
// texts and the texts made from them (a count's label, a building's name with its level, an
// effect's power with its name, a countdown's units). The form's view models fill only the rows'
// texts from the tables (the tab and field labels are the views', the news texts come with the
// news), so N is what the world's rows show: the eight benches with their products, the premium
// bonuses with their title and countdown, the location's effects with its name, the buildings the
// next technology level requires, the notification groups, the hero's level, the language's name
// and the account link's line.
//
// The baseline: the same untimed switch; timed, one text property filled from its key again and
// its twin's dispatch. The table load: the service's switch alone, reading the shipped file.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/analytics/firebase_service.h"
#include "core/models/events/event_queue.h"
#include "core/view_models/collection.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/string_property.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "core/view_models/view_model.h"
#include "game/models/common/localization/language_file.h"
#include "game/models/common/localization/localization.h"
#include "game/models/common/localization/localization_policy.h"
#include "game/models/gameplay/composite_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/settings/settings_form_navigation.h"
#include "game/view_models/modules/settings_form/crafting_tab_view_model.h"
#include "game/view_models/modules/settings_form/sector_level_tab_view_model.h"
#include "game/view_models/modules/settings_form/settings_form_view_model.h"
#include "game/view_models/modules/settings_form/user_info_tab_view_model.h"
#include "platform/engine/text_asset.h"
#include "support/fake_main_thread.h"
#include "support/recording_firebase_service.h"
#include "support/scoped_service.h"
#include "support/shipped_resources.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/sector_cmd_fixture.h"
#include "support/view_models/settings_form_services.h"
#include "view_models/model_step.h"
#include "view_models/settings_form_bench_world.h"
#include "view_models/view_model_tree.h"

namespace {

using namespace game;

constexpr int32_t kNews = 20;
constexpr int32_t kUnreadNews = 12;
constexpr int32_t kBenches = 8;
constexpr std::string_view kEnglish = "en";
constexpr std::string_view kGerman = "de";

// A shipped language table, as its file reads.
LocalizationTable ShippedTable(std::string_view code) {
  const auto file = platform::engine::TextAsset::Load(std::string("Strings/") + std::string(code));
  return file ? LanguageFile::Parse(file->Text()) : LocalizationTable();
}

// The view-model tree below a root: each view model visited once with its path, its lists' rows
// and inner view models after it.
template <class Visit>
void ForEachViewModel(core::IViewModel& viewModel, const std::string& path, const Visit& visit) {
  bench::WalkViewModels(
      viewModel, path,
      [&](core::IViewModel& inner, const std::string& innerPath) {
        visit(inner, innerPath);
        return true;
      },
      [](core::ICollection&) {});
}

// The text members of the enabled view models below a root, by path.
std::map<std::string, std::string> Texts(core::IViewModel& root) {
  std::map<std::string, std::string> texts;
  ForEachViewModel(root, "Form", [&](core::IViewModel& viewModel, const std::string& path) {
    auto* described = dynamic_cast<core::ViewModel*>(&viewModel);
    if (!described || !viewModel.Enabled()) return;
    for (const core::MemberField& field : described->ClassDescription().Members) {
      core::IViewModelMember* member = nullptr;
      if (!viewModel.TryGetMember(field.Name, member)) continue;
      if (const auto* text = dynamic_cast<core::StringProperty*>(member)) {
        texts[path + "." + std::string(field.Name)] = text->Value().value_or(std::string());
      }
    }
  });
  return texts;
}

// For each text of the `from` table, the texts the `to` table gives its keys where it gives
// them differently.
std::map<std::string, std::set<std::string>> Translations(const LocalizationTable& from,
                                                          const LocalizationTable& to) {
  std::map<std::string, std::set<std::string>> translations;
  for (const auto& [key, text] : from) {
    const auto other = to.find(key);
    if (text.empty() || other == to.end() || other->second == text) continue;
    translations[text].insert(other->second);
  }
  return translations;
}

// The settings form over the tests' signed-in new player with the real localization service.
class SettingsFormBed final : public test::SectorCmdFixture {
 public:
  void TestBody() override {}

  // Empty when the bed stands; else what it lacks.
  std::string Start() {
    platform::engine::TextAsset::SetFolder(test_support::ShippedResourcesDir());
    english = ShippedTable(kEnglish);
    german = ShippedTable(kGerman);
    if (english.empty() || german.empty()) return "the shipped tables are missing";
    SetUp();
    statics->Set(bench::SettingsBenchStaticData());
    languages = std::make_shared<Localization>(mainThread,
                                               std::make_shared<LocalizationPolicyEmptyString>());
    _localizationSlot.emplace(languages);
    if (!languages->Set(kEnglish)) return "the English table does not load";
    SignInWithNews();
    navigation = std::make_shared<SettingsFormNavigation>(SettingsTabs::Effects);
    navigation->Open();
    PumpMainThread();
    form = std::make_shared<SettingsFormViewModel>();
    form->SetNavigation(navigation);
    form->Enable();
    for (int i = 0; i < 4; ++i) Frame();
    EnableRows();
    for (int i = 0; i < 4; ++i) Frame();
    return {};
  }

  void Stop() {
    if (form && form->Enabled()) form->Disable();
    if (navigation) navigation->Close();
    if (form) Frame();
    form.reset();
    forms->Shutdown();
    popups->Shutdown();
    TearDown();
    _localizationSlot.reset();
    languages.reset();
    platform::engine::TextAsset::SetFolder({});
  }

  // The service's table switched to the other shipped one; false when it did not load.
  bool SwitchLanguage() {
    inGerman = !inGerman;
    return languages->Set(inGerman ? kGerman : kEnglish);
  }

  // Every enabled refreshable view model of the form marked dirty; returns how many.
  int32_t MarkAllDirty() {
    int32_t marked = 0;
    ForEachViewModel(*form, "Form", [&](core::IViewModel& viewModel, const std::string&) {
      auto* refreshable = dynamic_cast<GameplayRefreshableViewModel*>(&viewModel);
      if (!refreshable || !refreshable->Enabled()) return;
      refreshable->MarkAsDirty();
      ++marked;
    });
    return marked;
  }

  // The frame's model step (main-thread actions, model events, the refresh pass, the view
  // queues); returns how many twins it queued for the views.
  int32_t ModelStep() {
    return bench::ModelStep(*mainThread, *eventQueue, *refreshQueue, *toViewQueue,
                            *toViewModelQueue);
  }

  std::shared_ptr<SettingsFormViewModel> form;
  std::shared_ptr<Localization> languages;
  LocalizationTable english;
  LocalizationTable german;
  bool inGerman = false;

 private:
  // The new player with 20 news items, 12 of them unread, the status offer bought, and the
  // device's switches as the account stores them (so that nothing counts as an edit).
  void SignInWithNews() {
    const auto data = statics->Data();
    Edit([&](CompositeModel& model) {
      bench::SignInNewPlayerWithNews(model, *data, kNews, kUnreadNews);
    });
    Frame();
    AddBenches();
  }

  // Copies of the sector's first bench beside it, so that the sector holds eight.
  void AddBenches() {
    Edit([](CompositeModel& model) { bench::AddBenchCopies(model, kBenches); });
    Frame();
  }

  // Every row of every list of the form enabled, as its view would enable it (rows of rows too).
  void EnableRows() {
    for (int pass = 0; pass < 3; ++pass) {
      ForEachViewModel(*form, "Form", [](core::IViewModel& viewModel, const std::string& path) {
        if (path.back() == ']' && !viewModel.Enabled()) viewModel.Enable();
      });
      Frame();
    }
  }

  template <class T>
  using Slot = core::test::ScopedService<T>;
  using Kind = core::test::RecordingWindowService::Kind;

 public:
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(Kind::Form, mainThreadEvents);
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(Kind::Popup, mainThreadEvents);
  std::shared_ptr<SettingsFormNavigation> navigation;

 private:
  std::optional<Slot<core::ILocalization>> _localizationSlot;
  Slot<ICorrectableTimeService> _correctableSlot{clock};
  Slot<core::IFormService> _formsSlot{forms};
  Slot<core::IPopupService> _popupsSlot{popups};
  Slot<core::IFirebaseService> _analyticsSlot{
      std::make_shared<test_support::RecordingFirebaseService>()};
  test::SettingsFormServices _tabServices;
};

// After a switch from `before` (the texts shown then, by path), what a member still shows wrong:
// empty when each of the members the tables translate shows one of its translations and none its
// old text. `count` takes how many such members there are.
std::string CheckSwitched(const std::map<std::string, std::string>& before,
                          const std::map<std::string, std::string>& after,
                          const std::map<std::string, std::set<std::string>>& translations,
                          int32_t& count) {
  count = 0;
  std::string stale;
  int32_t wrong = 0;
  for (const auto& [path, text] : before) {
    const auto translated = translations.find(text);
    if (translated == translations.end()) continue;
    ++count;
    const auto now = after.find(path);
    if (now != after.end() && translated->second.count(now->second) != 0) continue;
    if (++wrong <= 5) {
      stale += "; " + path + " shows \"" + (now == after.end() ? "(gone)" : now->second) + "\"";
    }
  }
  if (wrong == 0) return {};
  return std::to_string(wrong) + " of " + std::to_string(count) + " texts not switched" + stale;
}

// The members whose texts differ between two snapshots of the form.
int32_t Differing(const std::map<std::string, std::string>& a,
                  const std::map<std::string, std::string>& b) {
  int32_t count = 0;
  for (const auto& [path, text] : a) {
    const auto other = b.find(path);
    if (other == b.end() || other->second != text) ++count;
  }
  return count;
}

// Where a snapshot differs from what the form showed in that language before: empty when every
// member shows the same text again.
std::string Unequal(const std::map<std::string, std::string>& shown,
                    const std::map<std::string, std::string>& before) {
  std::string found;
  int32_t wrong = 0;
  for (const auto& [path, text] : before) {
    const auto now = shown.find(path);
    if (now != shown.end() && now->second == text) continue;
    if (++wrong <= 5) {
      found += "; " + path + " shows \"" + (now == shown.end() ? "(gone)" : now->second) +
               "\", not \"" + text + "\"";
    }
  }
  if (shown.size() != before.size()) found += "; the form holds other members";
  if (found.empty()) return {};
  return std::to_string(wrong) + " members differ" + found;
}

// Empty when the player information tab shows the world's rows: the four location effects, the
// bought offer's five bonuses and the next technology level's twelve buildings; else which not.
std::string WorldShown(SettingsFormViewModel& form) {
  const auto& crafting = *form.InfoTabViewModel->Crafting;
  const auto& level = *form.InfoTabViewModel->SectorLevel;
  std::string missing;
  if (crafting.LocationEffects.Count() != 4) missing += "; the four location effects";
  if (crafting.PremiumEffects.Count() != 5) missing += "; the five premium bonuses";
  if (!level.HasNextLevel.Value() || level.RequiredBuildings.Count() != 12) {
    missing += "; the twelve buildings of the next technology level";
  }
  return missing.empty() ? std::string() : "the form does not show" + missing.substr(1);
}

// Switches there and back twice, refreshing the whole form each time, and checks what it shows.
// `texts` takes N, the members whose text the switch changes (a table's text, or one made from
// such texts: a label with a count, a name with its level); `keyed` those whose English text is
// exactly a key's text.
std::string CheckRelocalize(SettingsFormBed& bed, int32_t& texts, int32_t& keyed) {
  std::string failure = WorldShown(*bed.form);
  if (!failure.empty()) return failure;
  const auto english = Texts(*bed.form);
  if (!bed.SwitchLanguage()) return "the German table does not load";
  bed.MarkAllDirty();
  bed.ModelStep();
  const auto german = Texts(*bed.form);
  failure = CheckSwitched(english, german, Translations(bed.english, bed.german), keyed);
  if (!failure.empty()) return "to German: " + failure;
  texts = Differing(english, german);
  if (texts == 0) return "no text of the form differs between the tables";
  const int32_t idle = bed.ModelStep();
  if (idle != 0) return "a frame with nothing dirty queued " + std::to_string(idle) + " twins";
  if (!bed.SwitchLanguage()) return "the English table does not load";
  bed.MarkAllDirty();
  bed.ModelStep();
  const auto back = Texts(*bed.form);
  int32_t backKeyed = 0;
  failure = CheckSwitched(german, back, Translations(bed.german, bed.english), backKeyed);
  if (!failure.empty()) return "back to English: " + failure;
  // Each member relocalized shows what it showed in that language before, in both directions.
  failure = Unequal(back, english);
  if (!failure.empty()) return "back to English: " + failure;
  if (!bed.SwitchLanguage()) return "the German table does not load";
  bed.MarkAllDirty();
  bed.ModelStep();
  failure = Unequal(Texts(*bed.form), german);
  if (!failure.empty()) return "to German again: " + failure;
  if (!bed.SwitchLanguage()) return "the English table does not load";
  bed.MarkAllDirty();
  bed.ModelStep();
  return {};
}

// True when the bed stands (`failure` empty); else the benchmark skipped with it, the bed stopped.
bool Started(SettingsFormBed& bed, benchmark::State& state, const std::string& failure) {
  if (failure.empty()) return true;
  state.SkipWithError(failure.c_str());
  bed.Stop();
  return false;
}

// The table switched; else the benchmark skipped.
bool SwitchedOrSkipped(SettingsFormBed& bed, benchmark::State& state) {
  if (bed.SwitchLanguage()) return true;
  state.SkipWithError("a table did not load");
  return false;
}

void BM_SettingsFormRelocalize(benchmark::State& state) {
  SettingsFormBed bed;
  std::string failure = bed.Start();
  int32_t texts = 0;
  int32_t keyed = 0;
  if (failure.empty()) failure = CheckRelocalize(bed, texts, keyed);
  if (!Started(bed, state, failure)) return;
  int64_t refreshed = 0;
  int64_t twins = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!SwitchedOrSkipped(bed, state)) break;
    state.ResumeTiming();
    refreshed += bed.MarkAllDirty();
    twins += bed.ModelStep();
  }
  state.counters["texts"] = texts;
  state.counters["texts_of_one_key"] = keyed;
  // The pass's CPU time over N: the time a text takes.
  state.counters["per_text"] =
      benchmark::Counter(static_cast<double>(texts) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["view_models_refreshed"] =
      benchmark::Counter(static_cast<double>(refreshed), benchmark::Counter::kAvgIterations);
  state.counters["twins_dispatched"] =
      benchmark::Counter(static_cast<double>(twins), benchmark::Counter::kAvgIterations);
  bed.Stop();
}
BENCHMARK(BM_SettingsFormRelocalize)->Unit(benchmark::kMicrosecond);

// The settings form's own leave question, which both tables give differently.
constexpr std::string_view kOneKey = SettingsFormViewModel::LocalizationKey;

void BM_RelocalizeOneText(benchmark::State& state) {
  SettingsFormBed bed;
  std::string failure = bed.Start();
  const auto english = bed.english.find(kOneKey);
  const auto german = bed.german.find(kOneKey);
  if (failure.empty() && (english == bed.english.end() || german == bed.german.end() ||
                          english->second == german->second)) {
    failure = "the tables do not give the key differently";
  }
  if (!Started(bed, state, failure)) return;
  core::StringProperty text;
  const core::StringProperty::Text key{std::string(kOneKey)};
  int64_t twins = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!SwitchedOrSkipped(bed, state)) break;
    // The remembered key forgotten, so that the fill looks the key up in the new table.
    text.Set(std::nullopt);
    bed.ModelStep();
    state.ResumeTiming();
    text.SetLocalizedValue(key);
    twins += bed.ModelStep();
  }
  if (text.Value() != (bed.inGerman ? german->second : english->second)) {
    state.SkipWithError("the text does not show the table's text");
  }
  state.counters["twins_dispatched"] =
      benchmark::Counter(static_cast<double>(twins), benchmark::Counter::kAvgIterations);
  bed.Stop();
}
BENCHMARK(BM_RelocalizeOneText)->Unit(benchmark::kMicrosecond);

void BM_LanguageTableLoad(benchmark::State& state) {
  platform::engine::TextAsset::SetFolder(test_support::ShippedResourcesDir());
  auto mainThread = std::make_shared<core::test::FakeMainThread>();
  Localization languages(mainThread, std::make_shared<LocalizationPolicyEmptyString>());
  for (auto _ : state) {
    if (!languages.Set(kGerman)) {
      state.SkipWithError("the German table does not load");
      break;
    }
  }
  state.counters["keys"] = static_cast<double>(ShippedTable(kGerman).size());
  platform::engine::TextAsset::SetFolder({});
}
BENCHMARK(BM_LanguageTableLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
