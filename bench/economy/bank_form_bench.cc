// The bank form after a purchase. The tests' signed-in player holds a catalogue of 500 valid
// offers: five offer tabs (Best, Equipment, Supplies, Blueprints, Special) of five sub-tabs each,
// two lines a sub-tab of ten offers each in every template in turn (Featured, Regular, Small),
// three goods and two price options an offer, every tenth with a discount. The form is open at
// Best/Bestsellers with its storage and hospital buttons, the store's prices loaded and every
// member's twin dispatched once.
//
// BM_BankOfferLinesAfterPurchase: untimed, the offer shown on the first line's card loses a
// purchase and the offers', bank storage's and account's change events are queued, as a resource
// purchase's edit does (the offer holds purchases enough for every iteration); timed, the frame's
// model step (the events, the refresh pass and the dispatch to the views).
// BM_BankOfferLinesAfterPurchaseChangedRows, its baseline: the same edit without the events;
// timed, only the card that shows the bought offer set again (its data, price button and rows) and
// its notices dispatched.
//
// Checked once before timing, over the first edit and step: the card shows the purchases left
// less one, every other member of the form's tree (every enabled view model's members, rows and
// inner view models, read as the views read them) is unchanged, and the step notified exactly the
// twins the baseline notifies, the goods lists of the other cards that show goods (the refresh
// pass sets every shown card again, and a list synchronised with rows always notifies), and else
// only badges (the tab and sub-tab buttons' members). The baseline checks the same of its members.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/event_handlers.h"
#include "core/models/events/event_queue.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/map.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "core/view_models/trigger.h"
#include "core/views/member_printer.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/bank_settings.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/modules/bank/bank_form_view_model.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "json/json_main.h"
#include "support/recording_firebase_service.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/loaded_store.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/social_screens_fixture.h"
#include "view_models/model_step.h"
#include "view_models/view_model_tree.h"

namespace {

using namespace game;

constexpr int32_t kBankFormOffers = 500;
constexpr int32_t kBankFormFirstType = 1000;
constexpr int32_t kBankFormPurchases = 100000000;
constexpr int32_t kBankFormTabs[] = {0, 1, 2, 4, 5};

// Offer `k` of the catalogue: its tab, sub-tab (0-4), line and template follow from k, so that
// every line holds ten offers of the three templates; its weight orders them in the line.
std::string BankFormOfferJson(int32_t k) {
  const int32_t tab = kBankFormTabs[k / 100];
  const int32_t subTab = (k / 20) % 5;
  const int32_t line = (k / 10) % 2;
  const int32_t templateId = k % 3;
  const bool discount = k % 10 == 0;
  return R"({"i":)" + std::to_string(kBankFormFirstType + k) +
         R"(,"t":0,"r":{"p":{"p":{"p":{"i":{"1":1,"2":2,"3":3}}}}},"v":{"n":{"c":"Offer )" +
         std::to_string(k) + R"("},"t":[{"t":)" + std::to_string(tab) + R"(,"s":)" +
         std::to_string(subTab) + R"(,"l":)" + std::to_string(line) + R"(,"i":)" +
         std::to_string(templateId) + R"(}]},"p":[{"p":{"r":{"g":5}},"c":1)" +
         (discount ? R"(,"o":{"r":{"g":9}},"d":20)" : "") +
         R"(},{"p":{"r":{"g":9}},"c":2}],"pr":)" + std::to_string(k % 10) + "}";
}

std::string BankFormStatics() {
  std::string offers;
  for (int32_t k = 0; k < kBankFormOffers; ++k) {
    offers += (k ? "," : "") + BankFormOfferJson(k);
  }
  return R"({"d":{"i":[{"i":1,"n":{"c":"good 1"},"r":{"r":{"g":1}}},)"
         R"({"i":2,"n":{"c":"good 2"},"r":{"r":{"t":1}}},{"i":3,"n":{"c":"good 3"},"r":{"r":{"g":1}}}]},)"
         R"("t":{"i":[)" +
         offers +
         R"(],"d":[{"pi":1,"gm":100},{"pi":2,"gm":550},{"pi":3,"gm":1200},{"pi":4,"gm":2500}]}})";
}

// The twin of a member of the types the bank form binds; null for any other.
core::INotifyPropertyChanged* BankFormTwinOf(core::IViewModelMember& member) {
  if (auto* list = dynamic_cast<core::ICollection*>(&member))
    return list->GetViewCollection().get();
  if (auto* trigger = dynamic_cast<core::ITrigger*>(&member))
    return trigger->GetViewTrigger().get();
  if (auto* map = dynamic_cast<core::IMap<int32_t>*>(&member)) return map->GetViewMap().get();
  core::INotifyPropertyChanged* twin = nullptr;
  const auto property = [&]<class T>(T*) {
    if (auto* typed = dynamic_cast<core::IProperty<T>*>(&member))
      twin = typed->GetViewProperty().get();
    return twin != nullptr;
  };
  (void)(property(static_cast<std::optional<std::string>*>(nullptr)) ||
         property(static_cast<std::string*>(nullptr)) || property(static_cast<bool*>(nullptr)) ||
         property(static_cast<int32_t*>(nullptr)) || property(static_cast<int64_t*>(nullptr)) ||
         property(static_cast<float*>(nullptr)) || property(static_cast<double*>(nullptr)) ||
         property(static_cast<DescriptionTooltipData*>(nullptr)));
  return twin;
}

// The members of the enabled view models below the form, by path ("Form.FirstLine.Name"): what
// each reads as its views read it, and its twin.
struct BankFormMembers {
  std::map<std::string, std::string> values;
  std::map<std::string, core::INotifyPropertyChanged*> twins;
  std::vector<std::string> untwinned;  // members of a type the walk reads no twin of
};

BankFormMembers BankFormMembersOf(core::IViewModel& form) {
  BankFormMembers members;
  bench::WalkViewModels(
      form, "Form",
      [&](core::IViewModel& viewModel, const std::string& path) {
        auto* described = dynamic_cast<core::ViewModel*>(&viewModel);
        if (!described || !viewModel.Enabled()) return false;
        for (const core::MemberField& field : described->ClassDescription().Members) {
          core::IViewModelMember* member = nullptr;
          if (!viewModel.TryGetMember(field.Name, member) || !member) continue;
          const std::string name = path + "." + std::string(field.Name);
          members.values[name] = core::MemberPrinter::ValueText(*member).value_or("(no text)");
          if (auto* twin = BankFormTwinOf(*member)) {
            members.twins[name] = twin;
          } else {
            members.untwinned.push_back(name);
          }
        }
        return true;
      },
      [](core::ICollection&) {});
  return members;
}

// The paths of the twins that raise their notice while `step` runs, each once.
template <class Step>
std::set<std::string> BankFormNotified(const BankFormMembers& members, const Step& step) {
  std::set<std::string> notified;
  std::vector<base::EventSubscription<>> subscriptions;
  for (const auto& [path, twin] : members.twins) {
    subscriptions.push_back(
        twin->OnChange().SubscribeScoped([&notified, path = path] { notified.insert(path); }));
  }
  step();
  return notified;
}

// Whether a member is a badge that the refresh pass sets again: a tab or sub-tab button's mark.
// A badge: a member of a tab or sub-tab button (its discount mark, count or reward mark).
bool BankFormBadge(const std::string& path) {
  return path.starts_with("Form.TabButtons[") || path.starts_with("Form.SubTabsButtons[");
}

// A card's list of goods on one of the two lines: the refresh pass sets every shown card again,
// and a list synchronised with rows notifies its views even when every row only got its values
// again.
bool BankFormCardGoods(const std::string& path) {
  return (path.starts_with("Form.FirstLine.") || path.starts_with("Form.SecondLine.")) &&
         path.ends_with("Offer.Items");
}

std::string BankFormJoined(const std::vector<std::string>& paths) {
  std::string text;
  for (const auto& path : paths) text += (text.empty() ? "" : ", ") + path;
  return text;
}

// Empty when the form's members read as `before` except the card's purchases left; otherwise
// what differs.
std::string BankFormMembersDifference(const BankFormMembers& before, const BankFormMembers& after) {
  constexpr std::string_view kPurchasesLeft = "Form.FirstLine.FirstOffer.PurchasesLeft";
  if (!before.untwinned.empty()) {
    return "members without a twin the check reads: " + BankFormJoined(before.untwinned);
  }
  std::vector<std::string> changed;
  for (const auto& [path, value] : before.values) {
    const auto found = after.values.find(path);
    if (found == after.values.end()) {
      changed.push_back(path + " (gone)");
    } else if (found->second != value && path != kPurchasesLeft) {
      changed.push_back(path + " " + value + " -> " + found->second);
    }
  }
  for (const auto& [path, value] : after.values) {
    if (!before.values.contains(path)) changed.push_back(path + " (new)");
  }
  return changed.empty() ? std::string() : "members changed: " + BankFormJoined(changed);
}

// Empty when the members changed as the purchase asks and the frame notified the baseline's
// twins, the lists of goods of the other cards that show goods, and else only badges; otherwise
// what differs.
std::string BankFormFrameDifference(const BankFormMembers& before, const BankFormMembers& after,
                                    const std::set<std::string>& frame,
                                    const std::set<std::string>& baseline) {
  if (std::string difference = BankFormMembersDifference(before, after); !difference.empty()) {
    return difference;
  }
  std::set<std::string> expected = baseline;
  for (const auto& [path, value] : after.values) {
    if (BankFormCardGoods(path) && !value.starts_with("0 rows")) expected.insert(path);
  }
  std::vector<std::string> missing;
  std::vector<std::string> extra;
  for (const auto& path : expected) {
    if (!frame.contains(path)) missing.push_back(path);
  }
  for (const auto& path : frame) {
    if (!expected.contains(path) && !BankFormBadge(path)) extra.push_back(path);
  }
  if (!missing.empty()) return "notices missing: " + BankFormJoined(missing);
  if (!extra.empty())
    return "notices beyond the baseline's and the badges': " + BankFormJoined(extra);
  return {};
}

class BankFormBenchBed : public test::SocialScreensFixture {
 public:
  void TestBody() override {}

  void Start() {
    SetUp();
    store.emplace();
    statics->Set(test::ReadStaticData(BankFormStatics()));
    auto data = std::make_shared<UserGameData>();
    std::string held;
    for (int32_t k = 0; k < kBankFormOffers; ++k) {
      held += (k ? "," : "") + std::string(R"({"i":)") + std::to_string(kBankFormFirstType + k) +
              R"(,"l":)" + std::to_string(kBankFormPurchases) + "}";
    }
    data->OffersData =
        json::FromJsonStr<std::shared_ptr<UserOffersData>>(R"({"o":[)" + held + "]}");
    data->BankStorageData =
        json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"b":[{"i":1,"t":1,"c":3}]})");
    player = data.get();
    SignIn(data);
    ConnectCluster();
    auto settings = std::make_shared<BankSettings>();
    settings->BankTabs = std::vector<int32_t>{0, 1, 2, 4, 5, 101, 102};
    core::PullRequired<ServerSettingsService>()->Put(settings);
    store->Load(4);
    Frame();
    form = std::make_shared<BankFormViewModel>();
    form->SetNavigation(
        std::make_shared<BankFormNavigation>(BankTab::Best, BankSubTab::Bestsellers));
    form->Enable();
    Frame();
    Frame();
  }
  void Stop() {
    form->Disable();
    form.reset();
    forms->Shutdown();
    store.reset();
    TearDown();
  }

  // The offer the first line's first card shows, found by its name ("[Offer k]": the card's
  // TypeId is its reward's kind).
  std::shared_ptr<Offer> Shown() const {
    const std::string name = form->FirstLine->FirstOffer->Name.Value().value_or("");
    constexpr std::string_view prefix = "[Offer ";
    if (name.rfind(prefix, 0) != 0) return nullptr;
    const auto type =
        static_cast<OfferTypeId>(kBankFormFirstType + std::stoi(name.substr(prefix.size())));
    for (const auto& offer : *player->OffersData->Offers) {
      if (offer->TypeId == type) return offer;
    }
    return nullptr;
  }
  // A purchase's edit of `offer`, with or without the change events it queues.
  void Buy(const std::shared_ptr<Offer>& offer, bool events) {
    Edit([&](CompositeModel& model) {
      *offer->PurchasesLeft -= 1;
      if (!events) return;
      model.User().Offers()->OnChanged.Enqueue();
      model.User().BankStorage()->OnChanged.Enqueue();
      model.User().Account()->OnChanged.Enqueue();
    });
  }
  int32_t Step() {
    return bench::ModelStep(*mainThread, *eventQueue, *refreshQueue, *toViewQueue,
                            *toViewModelQueue);
  }
  // Sets the first line's first card to `offer` again and dispatches its notices.
  void SetCard(const std::shared_ptr<Offer>& offer) {
    {
      auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
      form->FirstLine->FirstOffer->Set(
          guard, {core::ModelRef<Offer>(guard, offer), nullptr, BankTab::Best,
                  PurchaseReason::BankClicked(BankButtonClickFrom::Location)});
    }
    toViewQueue->Dispatch();
  }
  // The names the two lines' cards show, in order.
  std::vector<std::string> Cards() const {
    std::vector<std::string> names;
    for (const auto& line : {form->FirstLine, form->SecondLine}) {
      for (const auto& card : line->Offers()) names.push_back(card->Name.Value().value_or(""));
    }
    return names;
  }

  UserGameData* player = nullptr;
  std::shared_ptr<BankFormViewModel> form;
  std::optional<test::LoadedStore> store;
  std::shared_ptr<test_support::RecordingFirebaseService> firebase =
      std::make_shared<test_support::RecordingFirebaseService>();
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Form, mainThreadEvents);

 private:
  core::test::ScopedService<core::IFirebaseService> _firebaseSlot{firebase};
  core::test::ScopedService<core::IFormService> _formsSlot{forms};
};

// Whether the card shows the purchases left of `offer` and the lines the offers of before;
// else the run is skipped with what differs.
bool BankFormChecked(benchmark::State& state, BankFormBenchBed& bed,
                     const std::shared_ptr<Offer>& offer, const std::vector<std::string>& cards) {
  if (bed.form->FirstLine->FirstOffer->PurchasesLeft.Value() != *offer->PurchasesLeft) {
    state.SkipWithError("the card does not show the purchases left");
    return false;
  }
  if (bed.Cards() != cards) {
    state.SkipWithError("the lines show other offers");
    return false;
  }
  return true;
}

bool BankFormFrameChecked(benchmark::State& state, const BankFormMembers& before,
                          const BankFormMembers& after, const std::set<std::string>& frame,
                          const std::set<std::string>& baseline) {
  const std::string difference = BankFormFrameDifference(before, after, frame, baseline);
  if (!difference.empty()) state.SkipWithError(difference.c_str());
  return difference.empty();
}

void BM_BankOfferLinesAfterPurchase(benchmark::State& state) {
  BankFormBenchBed bed;
  bed.Start();
  const auto offer = bed.Shown();
  const auto cards = bed.Cards();
  if (!offer) {
    state.SkipWithError("no card shows an offer");
  } else {
    const BankFormMembers before = BankFormMembersOf(*bed.form);
    const auto frame = BankFormNotified(before, [&] {
      bed.Buy(offer, true);
      bed.Step();
    });
    const BankFormMembers after = BankFormMembersOf(*bed.form);
    const auto baseline = BankFormNotified(after, [&] {
      bed.Buy(offer, false);
      bed.SetCard(offer);
    });
    if (BankFormChecked(state, bed, offer, cards) &&
        BankFormFrameChecked(state, before, after, frame, baseline)) {
      int64_t twins = 0;
      for (auto _ : state) {
        state.PauseTiming();
        bed.Buy(offer, true);
        state.ResumeTiming();
        twins += bed.Step();
      }
      state.counters["twins"] =
          benchmark::Counter(static_cast<double>(twins), benchmark::Counter::kAvgIterations);
    }
  }
  bed.Stop();
}
BENCHMARK(BM_BankOfferLinesAfterPurchase)->Unit(benchmark::kMicrosecond);

void BM_BankOfferLinesAfterPurchaseChangedRows(benchmark::State& state) {
  BankFormBenchBed bed;
  bed.Start();
  const auto offer = bed.Shown();
  const auto cards = bed.Cards();
  if (!offer) {
    state.SkipWithError("no card shows an offer");
  } else {
    const BankFormMembers before = BankFormMembersOf(*bed.form);
    bed.Buy(offer, false);
    bed.SetCard(offer);
    const std::string difference = BankFormMembersDifference(before, BankFormMembersOf(*bed.form));
    if (!difference.empty()) {
      state.SkipWithError(difference.c_str());
    } else if (BankFormChecked(state, bed, offer, cards)) {
      for (auto _ : state) {
        state.PauseTiming();
        bed.Buy(offer, false);
        state.ResumeTiming();
        bed.SetCard(offer);
      }
    }
  }
  bed.Stop();
}
BENCHMARK(BM_BankOfferLinesAfterPurchaseChangedRows)->Unit(benchmark::kMicrosecond);

}  // namespace
