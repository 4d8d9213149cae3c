#include "apps/headless_client/bank_scenario.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/model_scenario.h"
#include "apps/headless_client/scripted_windows.h"
#include "core/app/app.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/window_request.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"

namespace apps {
namespace {

using BankRule = std::optional<std::string>;
using game::BankSubTab;
using game::BankTab;
using game::OfferTypeId;
using game::SpUserWrapper;

constexpr const char* kBankForm = "BankForm";
constexpr const char* kBankOfferPopup = "GuaranteedOfferPopup";
constexpr const char* kBankBlueprintPopup = "BlueprintOfferPopup";
constexpr const char* kBankConfirmText = "Buy this offer?";
// The cards of a line, in order.
constexpr const char* kBankCards[] = {"FirstOffer", "SecondOffer", "ThirdOffer"};
// The names the cards show of the offer bought for crystals and of the one bought in the store.
constexpr const char* kBankCrystalOffer = "Survival pack";
constexpr const char* kBankStoreOffer = "Starter pack";
// How long a read waits for the form's refresh to show what a gesture changed.
constexpr int32_t kBankRefreshFrames = 600;

std::string BankTabValue(BankTab tab) { return std::to_string(static_cast<int32_t>(tab)); }

// The purchases left of the player's offer of the type; -1 when it holds none, 0 for one without
// a limit.
int32_t BankPurchasesLeft(const SpUserWrapper& user, OfferTypeId type) {
  const auto* offers = user.Offers();
  const auto offer = offers ? offers->One(type) : nullptr;
  if (!offer) return -1;
  return offer->PurchasesLeft.value_or(0);
}

double BankCrystals(const SpUserWrapper& user) {
  const auto* account = user.Account();
  return account ? account->Resources().Crystals : 0;
}

// Asks for the server's whole state unless it is asked already: a store's credit reaches the
// model with it.
void BankAskRefresh() {
  if (auto refresh = core::App::Get<game::IAutoRefresh>()) {
    if (!refresh->ForceRefreshRequired()) refresh->SetForceRefreshRequired(true);
  }
}

// The open form's line `line` as a person reads it: its template and its cards' names.
std::optional<std::string> BankLineText(const std::string& line, std::string& problem) {
  const ShownMember templateId = ReadMember(kBankForm, line + ".CurrentTemplateId");
  const ShownMember first = ReadMember(kBankForm, line + ".FirstOffer.Name");
  if (!templateId.value || !first.value) {
    problem = templateId.value ? first.problem : templateId.problem;
    return std::nullopt;
  }
  return "template " + *templateId.value + " " + *first.value;
}

// The bank opened at Best as the HUD's bank button in a location opens it.
ScriptedPlayer::Step BankOpenStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = OpenWindowStep(
      "open the bank at Best", kBankForm,
      [] {
        auto navigation = std::make_shared<game::BankFormNavigation>();
        navigation->With(game::PurchaseReason::BankClicked(game::BankButtonClickFrom::Location));
        navigation->Open();
      },
      [detail](const SpUserWrapper&) -> BankRule {
        const ShownMember tab = ReadMember(kBankForm, "TabIndex");
        if (auto unshown = UnshownMember({&tab})) return *unshown;
        if (*tab.value != BankTabValue(BankTab::Best)) return std::nullopt;
        std::string problem;
        const auto first = BankLineText("FirstLine", problem);
        const auto second = BankLineText("SecondLine", problem);
        if (!first || !second) return std::nullopt;
        const int32_t tabs = ShownRows(kBankForm, "TabButtons");
        if (tabs <= 0) return std::nullopt;
        *detail = "open the bank at Best: " + std::to_string(tabs) + " tabs, line 0 " + *first +
                  ", line 1 " + *second;
        return "";
      });
  step.detail = detail;
  return step;
}

// The card of the line that shows the offer named `name` (its card's Name); none while no card
// shows it.
std::optional<std::string> BankCardOf(const std::string& line, const std::string& name) {
  for (const char* card : kBankCards) {
    const std::string path = line + "." + card;
    const ShownMember shown = ReadMember(kBankForm, path + ".Name");
    if (shown.value && *shown.value == "\"" + name + "\"") return path;
  }
  return std::nullopt;
}

// Chooses `tab` on the form's tab strip, as a tap on its button does.
Gesture BankChooseTab(BankTab tab) {
  const int32_t tabs = ShownRows(kBankForm, "TabButtons");
  if (tabs <= 0) return {std::string(kBankForm) + " shows no tab buttons yet", true};
  for (int32_t i = 0; i < tabs; ++i) {
    const std::string button = "TabButtons[" + std::to_string(i) + "]";
    const ShownMember index = ReadMember(kBankForm, button + ".TabIndex");
    if (!index.value) return {index.problem, index.later};
    if (*index.value == BankTabValue(tab)) return PressMember(kBankForm, button + ".Select");
  }
  return {std::string(kBankForm) + " has no button of tab " + BankTabValue(tab)};
}

// The tab chosen, its sub-tabs and first line read once the line's first card shows the tab's
// first offer, named `first`.
ScriptedPlayer::Step BankTabStep(const std::string& label, BankTab tab, const std::string& first,
                                 const std::string& line = "FirstLine") {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "open the " + label + " tab", [tab] { return BankChooseTab(tab); },
      WithinFrames(kBankRefreshFrames, "the " + label + " tab's first offer",
                   [label, tab, first, line, detail](const SpUserWrapper&) -> BankRule {
                     const ShownMember index = ReadMember(kBankForm, "TabIndex");
                     const ShownMember stub = ReadMember(kBankForm, "SubTabStub");
                     if (auto unshown = UnshownMember({&index, &stub})) return *unshown;
                     if (*index.value != BankTabValue(tab)) return std::nullopt;
                     if (BankCardOf(line, first) != line + ".FirstOffer" ||
                         ReadMember(kBankForm, line + ".CurrentTemplateId").value ==
                             std::optional<std::string>("-1"))
                       return std::nullopt;
                     const int32_t subTabs = ShownRows(kBankForm, "SubTabsButtons");
                     if (subTabs < 0) return std::nullopt;
                     std::string problem;
                     const auto shown = BankLineText(line, problem);
                     if (!shown) return std::nullopt;
                     *detail = "open the " + label + " tab: " + std::to_string(subTabs) +
                               " sub-tabs, " + line + " " + *shown + ", stub " + *stub.value;
                     return "";
                   }));
  step.detail = detail;
  return step;
}

// The crystal offer's popup opened from its card of the Best tab's second line.
ScriptedPlayer::Step BankOfferPopupStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "open the crystal offer's popup",
      []() -> Gesture {
        const auto card = BankCardOf("SecondLine", kBankCrystalOffer);
        if (!card) return {"no card of the second line shows the crystal offer", true};
        return PressMember(kBankForm, *card + ".ShowOfferPopup");
      },
      [detail](const SpUserWrapper&) -> BankRule {
        const ShownMember name = ReadMember(kBankOfferPopup, "Offer.Name");
        const ShownMember price = ReadMember(kBankOfferPopup, "Offer.Prices[0].Price");
        if (auto unshown = UnshownMember({&name, &price})) return *unshown;
        *detail = "open the crystal offer's popup: " + *name.value + " at " + *price.value;
        return "";
      });
  step.detail = detail;
  return step;
}

// The crystal offer bought from its popup, one purchase fewer left.
ScriptedPlayer::Step BankBuyOfferStep() {
  auto before = std::make_shared<int32_t>(-1);
  auto crystals = std::make_shared<double>(0);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      "buy the crystal offer",
      [before, crystals]() -> Gesture {
        ReadPlayer([&](const SpUserWrapper& user) {
          *before = BankPurchasesLeft(user, OfferTypeId::SurvivalPack);
          *crystals = BankCrystals(user);
          return 0;
        });
        return PressMember(kBankOfferPopup, "Offer.Prices[0].Purchase");
      },
      [before, crystals, detail](const SpUserWrapper& user) -> BankRule {
        const int32_t left = BankPurchasesLeft(user, OfferTypeId::SurvivalPack);
        if (left == *before) return std::nullopt;
        *detail = "buy the crystal offer: " +
                  std::to_string(std::llround(*crystals - BankCrystals(user))) +
                  " crystals, purchases left " + std::to_string(*before) + " to " +
                  (left < 0 ? std::string("none") : std::to_string(left));
        return "";
      });
  step.skip = [](const SpUserWrapper& user) -> BankRule {
    if (BankPurchasesLeft(user, OfferTypeId::SurvivalPack) < 0) return "no purchase left";
    return std::nullopt;
  };
  step.detail = detail;
  return step;
}

// Closes the open popup of that name through its navigation, as its close button's view does;
// nothing to do when it is closed already.
Gesture BankClosePopup(const std::string& window) {
  auto popups = core::App::Get<core::IPopupService>();
  for (const auto& request : popups ? popups->Chain() : decltype(popups->Chain()){}) {
    if (!request || !request->Id() || request->Name() != window) continue;
    const std::shared_ptr<core::INavigation> navigation = request->Navigation();
    if (!navigation || !navigation->IsOpened()) break;
    navigation->Close();
    return {};
  }
  return {};
}

// The store offer bought from its card of the Best tab's first line; the credit comes with the
// server's whole state.
ScriptedPlayer::Step BankBuyStoreOfferStep(const std::shared_ptr<bool>& bought) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      "buy the store offer",
      []() -> Gesture {
        const auto card = BankCardOf("FirstLine", kBankStoreOffer);
        if (!card) return {"no card of the first line shows the store offer", true};
        return PressMember(kBankForm, *card + ".Price.Purchase");
      },
      [bought, detail](const SpUserWrapper& user) -> BankRule {
        if (BankPurchasesLeft(user, OfferTypeId::StarterPack) >= 0) {
          BankAskRefresh();
          return std::nullopt;
        }
        *bought = true;
        *detail = "buy the store offer: no purchase left";
        return "";
      });
  step.skip = [](const SpUserWrapper& user) -> BankRule {
    if (BankPurchasesLeft(user, OfferTypeId::StarterPack) < 0) return "no purchase left";
    return std::nullopt;
  };
  step.detail = detail;
  return step;
}

// The blueprint offer popup that the credit's update opens, read and closed.
ScriptedPlayer::Step BankBlueprintStep(const std::shared_ptr<bool>& bought) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "read the blueprint offer",
      [detail]() -> Gesture {
        const ShownMember name = ReadMember(kBankBlueprintPopup, "OfferName");
        const ShownMember price = ReadMember(kBankBlueprintPopup, "Price");
        if (!name.value) return {name.problem, name.later};
        if (!price.value) return {price.problem, price.later};
        const int32_t goods = ShownRows(kBankBlueprintPopup, "Items");
        if (goods <= 0) return {std::string(kBankBlueprintPopup) + " shows no goods yet", true};
        *detail = "read the blueprint offer: " + *name.value + ", " + std::to_string(goods) +
                  " goods, at " + *price.value;
        return BankClosePopup(kBankBlueprintPopup);
      },
      WindowClosed(kBankBlueprintPopup));
  step.skip = [bought](const SpUserWrapper&) -> BankRule {
    if (*bought) return std::nullopt;
    return "the trigger came once";
  };
  step.detail = detail;
  return step;
}

// The Supplies tab's crystal packs, chosen by the sub-tab button's name.
ScriptedPlayer::Step BankCrystalsSubTabStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "open the Crystals sub-tab",
      []() -> Gesture {
        const ShownMember index = ReadMember(kBankForm, "TabIndex");
        if (!index.value) return {index.problem, index.later};
        // The tab first, then the sub-tab once the tab's strip shows.
        if (*index.value != BankTabValue(BankTab::Supplies)) {
          Gesture chosen = BankChooseTab(BankTab::Supplies);
          if (chosen.problem.empty()) return {"the Supplies tab is being chosen", true};
          return chosen;
        }
        const int32_t subTabs = ShownRows(kBankForm, "SubTabsButtons");
        if (subTabs <= 0) return {"the Supplies tab shows no sub-tabs yet", true};
        for (int32_t i = 0; i < subTabs; ++i) {
          const std::string button = "SubTabsButtons[" + std::to_string(i) + "]";
          const ShownMember name = ReadMember(kBankForm, button + ".TabName");
          if (name.value && *name.value == "\"Crystals\"") {
            return PressMember(kBankForm, button + ".OnTabClick");
          }
        }
        return {"the Supplies tab shows no Crystals sub-tab"};
      },
      [detail](const SpUserWrapper&) -> BankRule {
        const ShownMember subTab = ReadMember(kBankForm, "SubTabIndex");
        if (auto unshown = UnshownMember({&subTab})) return *unshown;
        if (*subTab.value != std::to_string(static_cast<int32_t>(BankSubTab::Crystals))) {
          return std::nullopt;
        }
        std::string packs;
        for (const char* slot : {"First", "Second", "Third", "Fourth"}) {
          const ShownMember count =
              ReadMember(kBankForm, std::string("DefaultPayments.") + slot + ".GoldMoneyCount");
          if (!count.value || *count.value == "none") return std::nullopt;
          packs += (packs.empty() ? "" : ", ") + *count.value;
        }
        *detail = "open the Crystals sub-tab: packs of " + packs;
        return "";
      });
  step.detail = detail;
  return step;
}

// The first crystal pack bought through the store; its crystals come with the whole state.
ScriptedPlayer::Step BankBuyPackStep() {
  auto crystals = std::make_shared<std::optional<double>>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      "buy the first crystal pack",
      [crystals]() -> Gesture {
        *crystals = ReadPlayer([](const SpUserWrapper& user) { return BankCrystals(user); });
        if (!*crystals) return {"the model is busy", true};
        return PressMember(kBankForm, "DefaultPayments.First.Purchase");
      },
      [crystals, detail](const SpUserWrapper& user) -> BankRule {
        const double now = BankCrystals(user);
        if (!*crystals || now <= **crystals) {
          BankAskRefresh();
          return std::nullopt;
        }
        *detail = "buy the first crystal pack: +" + std::to_string(std::llround(now - **crystals)) +
                  " crystals";
        return "";
      });
  step.detail = detail;
  return step;
}

}  // namespace

ScriptedPlayer MakeBankScenario(ConsoleOutput& output) {
  std::vector<ScriptedPlayer::Step> steps;
  // 1. The start's popups and requests.
  steps.push_back(CloseStartPopupsStep());
  steps.push_back(TakeWholeStateStep());
  steps.push_back(AnswerStep({"AlertPopup", kBankConfirmText, "Yes", 3}));
  // 2. The bank at Best.
  steps.push_back(BankOpenStep());
  // 3. The offer tabs.
  steps.push_back(BankTabStep("Equipment", BankTab::Equipment, "Weapon pack"));
  steps.push_back(BankTabStep("Supplies", BankTab::Supplies, "Ranger's lucky bag"));
  steps.push_back(BankTabStep("Blueprints", BankTab::Blueprints, "Blueprint pack"));
  steps.push_back(BankTabStep("Best", BankTab::Best, kBankCrystalOffer, "SecondLine"));
  // 4. The crystal offer from its popup.
  steps.push_back(BankOfferPopupStep());
  steps.push_back(BankBuyOfferStep());
  ScriptedPlayer::Step closeOffer = GestureStep(
      "close the offer popup", [] { return BankClosePopup(kBankOfferPopup); },
      WindowClosed(kBankOfferPopup));
  steps.push_back(std::move(closeOffer));
  // 5. and 6. The store offer and the blueprint offer it brings.
  auto bought = std::make_shared<bool>(false);
  steps.push_back(BankBuyStoreOfferStep(bought));
  steps.push_back(BankBlueprintStep(bought));
  // 7. A crystal pack.
  steps.push_back(BankCrystalsSubTabStep());
  steps.push_back(BankBuyPackStep());
  // 8. The bank closed.
  steps.push_back(PressStep("close the bank", kBankForm, "Close", WindowClosed(kBankForm)));

  WholeStateCheck check;
  check.digest = CurrentModelDigest;
  check.asking = "bank asks for the whole state";
  check.reached = "bank reached";
  check.differs = "the model differs from the server's state in its ";
  return ScriptedPlayer(output, "bank", std::move(steps), WholeStateFinish(std::move(check)));
}

}  // namespace apps
