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
// Checked once before timing: after the step, the card shows the purchases left less one, and
// the form's other lines show the offers they showed.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/events/event_queue.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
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

void BM_BankOfferLinesAfterPurchase(benchmark::State& state) {
  BankFormBenchBed bed;
  bed.Start();
  const auto offer = bed.Shown();
  const auto cards = bed.Cards();
  if (!offer) {
    state.SkipWithError("no card shows an offer");
  } else {
    bed.Buy(offer, true);
    bed.Step();
    if (BankFormChecked(state, bed, offer, cards)) {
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
    bed.Buy(offer, false);
    bed.SetCard(offer);
    if (BankFormChecked(state, bed, offer, cards)) {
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
