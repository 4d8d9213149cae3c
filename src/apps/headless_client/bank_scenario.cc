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
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/raids/raid_stolen_items.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/modules/raids/sp_stolen_items_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"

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
constexpr const char* kBankMinibank = "MinibankPopup";
constexpr const char* kBankRewardPopup = "RewardPopup";
constexpr const char* kBankDayTakenPopup = "RetentionOfferDayTakenPopup";
constexpr const char* kBankDayPopup = "RetentionOfferDayPopup";
constexpr const char* kBankGachaPopup = "GachaOfferPopup";
constexpr const char* kBankPurchasedGachaPopup = "PurchasedGachaOfferPopup";
// The form's storage and hospital tabs' views.
constexpr const char* kBankStorage = "BankForm/StorageView";
constexpr const char* kBankHospital = "BankForm/HospitalView";
// The minibank's opening: the crystals short, and the boost it stands for (the carpenter's
// bench's arrows).
constexpr double kBankMinibankShort = 50;
constexpr int32_t kBankBoostBench = 50001;
constexpr int32_t kBankBoostProduct = 30;
// The cards of a line, in order.
constexpr const char* kBankCards[] = {"FirstOffer", "SecondOffer", "ThirdOffer"};
// The names the cards show of the offer bought for crystals and of the one bought in the store.
constexpr const char* kBankCrystalOffer = "Survival pack";
constexpr const char* kBankStoreOffer = "Starter pack";
constexpr const char* kBankGachaOffer = "Ranger's lucky bag";
// The name of the stored stack the storage step takes.
constexpr const char* kBankStoredStack = "Pine log";
constexpr int32_t kBankStoredGood = 3;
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

// An offer's popup opened from its card in `line` of the shown tab: "open the <what>'s popup".
ScriptedPlayer::Step BankCardPopupStep(const std::string& what, const std::string& line,
                                       const std::string& offer, const std::string& popup) {
  auto detail = std::make_shared<std::string>();
  const std::string name = "open the " + what + "'s popup";
  ScriptedPlayer::Step step = GestureStep(
      name,
      [line, offer, what]() -> Gesture {
        const auto card = BankCardOf(line, offer);
        if (!card) return {"no card of " + line + " shows the " + what, true};
        return PressMember(kBankForm, *card + ".ShowOfferPopup");
      },
      [detail, popup, name](const SpUserWrapper&) -> BankRule {
        const ShownMember title = ReadMember(popup, "Offer.Name");
        const ShownMember price = ReadMember(popup, "Offer.Prices[0].Price");
        if (auto unshown = UnshownMember({&title, &price})) return *unshown;
        *detail = name + ": " + *title.value + " at " + *price.value;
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

// None once the form shows `tab`; until then the gesture that chooses it, or waits for it.
std::optional<Gesture> BankOnTab(BankTab tab, const std::string& label) {
  const ShownMember index = ReadMember(kBankForm, "TabIndex");
  if (!index.value) return Gesture{index.problem, index.later};
  if (*index.value == BankTabValue(tab)) return std::nullopt;
  Gesture chosen = BankChooseTab(tab);
  if (chosen.problem.empty()) return Gesture{"the " + label + " tab is being chosen", true};
  return chosen;
}

// The Supplies tab's crystal packs, chosen by the sub-tab button's name.
ScriptedPlayer::Step BankCrystalsSubTabStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "open the Crystals sub-tab",
      []() -> Gesture {
        // The tab first, then the sub-tab once the tab's strip shows.
        if (auto choosing = BankOnTab(BankTab::Supplies, "Supplies")) return *choosing;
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

// A crystal pack bought through the store by pressing `press` in `window`; its crystals come with
// the whole state. With a `closing` name, the step holds once the window then closed itself.
ScriptedPlayer::Step BankStorePackStep(const std::string& name, const std::string& window,
                                       const std::string& press, const std::string& closing = "") {
  auto crystals = std::make_shared<std::optional<double>>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      name,
      [crystals, window, press]() -> Gesture {
        *crystals = ReadPlayer([](const SpUserWrapper& user) { return BankCrystals(user); });
        if (!*crystals) return {"the model is busy", true};
        return PressMember(window, press);
      },
      [crystals, detail, name, window, closing](const SpUserWrapper& user) -> BankRule {
        const double now = BankCrystals(user);
        if (!*crystals || now <= **crystals) {
          BankAskRefresh();
          return std::nullopt;
        }
        if (!closing.empty() && WindowViewModel(window)) return std::nullopt;
        *detail = name + ": +" + std::to_string(std::llround(now - **crystals)) + " crystals" +
                  (closing.empty() ? "" : ", the " + closing + " closed itself");
        return "";
      });
  step.detail = detail;
  return step;
}

// The sums the storage steps count on: the goods' units, the chests, the purchased offers.
struct BankStored {
  int32_t goods = 0;
  int32_t chests = 0;
  int32_t offers = 0;
};

BankStored BankStoredOf(const SpUserWrapper& user) {
  BankStored stored;
  const auto* bank = user.BankStorage();
  if (!bank) return stored;
  for (const auto& item : bank->Items()) {
    if (item) stored.goods += item->Count;
  }
  stored.chests = static_cast<int32_t>(bank->RewardChests().size());
  stored.offers = static_cast<int32_t>(bank->PurchasedOffers().size());
  return stored;
}

// The stolen items' units the hospital still offers.
int32_t BankStolenUnits(const SpUserWrapper& user) {
  const auto* raids = user.Raids();
  if (!raids) return 0;
  int32_t units = 0;
  for (const auto& entry : raids->StolenItems().All()) {
    if (entry) units += entry->Count;
  }
  return units;
}

// Whether a popup of that name is open (also one without a view of its own here).
bool BankPopupOpen(const std::string& window) {
  auto popups = core::App::Get<core::IPopupService>();
  for (const auto& request : popups ? popups->Chain() : decltype(popups->Chain()){}) {
    if (!request || !request->Id() || request->Name() != window) continue;
    const std::shared_ptr<core::INavigation> navigation = request->Navigation();
    return navigation && navigation->IsOpened();
  }
  return false;
}

// Closes the open window of that name by its Close command, as its close button does; a quiet
// skip while it is not open (it opens only after some steps).
ScriptedPlayer::Step BankCloseStep(const std::string& name, const std::string& window,
                                   const std::string& command = "Close") {
  ScriptedPlayer::Step step = PressStep(name, window, command, WindowClosed(window));
  step.skip = [window](const SpUserWrapper&) -> BankRule {
    if (WindowViewModel(window)) return std::nullopt;
    return "not open";
  };
  step.quietSkip = true;
  return step;
}

// The reward popup that a chest or a gacha offer opens by its claim report has no view here:
// it is closed through its navigation, as its close button's view would; a quiet skip while it
// is not open.
ScriptedPlayer::Step BankCloseRewardStep(const std::string& name) {
  ScriptedPlayer::Step step = GestureStep(
      name, [] { return BankClosePopup(kBankRewardPopup); }, WindowClosed(kBankRewardPopup));
  step.skip = [](const SpUserWrapper&) -> BankRule {
    if (BankPopupOpen(kBankRewardPopup)) return std::nullopt;
    return "not open";
  };
  step.quietSkip = true;
  return step;
}

// The rows of a popup's list as a person reads them: the count and the first row's name.
std::optional<std::string> BankRowsText(const std::string& window, const std::string& list,
                                        std::string& problem) {
  const int32_t rows = ShownRows(window, list);
  if (rows <= 0) {
    problem = window + " shows no " + list + " yet";
    return std::nullopt;
  }
  const ShownMember first = ReadMember(window, list + "[0].Name");
  if (!first.value) {
    problem = first.problem;
    return std::nullopt;
  }
  return std::to_string(rows) + " goods, first " + *first.value;
}

// The minibank opened for a price 50 crystals above the balance, as the workbench's boost opens
// it when the player is short.
ScriptedPlayer::Step BankMinibankOpenStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "open the minibank",
      []() -> Gesture {
        const auto crystals =
            ReadPlayer([](const SpUserWrapper& user) { return BankCrystals(user); });
        if (!crystals) return {"the model is busy", true};
        game::Resources price;
        price.Crystals = *crystals + kBankMinibankShort;
        std::make_shared<game::MinibankPopupNavigation>(
            price, game::PurchaseReason::NotEnoughWorkbench(
                       static_cast<game::SceneObjectTypeId>(kBankBoostBench),
                       static_cast<game::InventoryItemTypeId>(kBankBoostProduct)))
            ->Open();
        return {};
      },
      [detail](const SpUserWrapper&) -> BankRule {
        const ShownMember needed = ReadMember(kBankMinibank, "UserGoldMoneyNeeded");
        const ShownMember first = ReadMember(kBankMinibank, "First.GoldMoneyCount");
        const ShownMember info = ReadMember(kBankMinibank, "Info");
        if (auto unshown = UnshownMember({&needed, &first, &info})) return *unshown;
        if (*first.value == "none") return std::nullopt;
        *detail = "open the minibank: " + *needed.value + " crystals needed, first pack " +
                  *first.value + ", " + *info.value;
        return "";
      });
  step.detail = detail;
  return step;
}

// The Storage tab chosen; it holds once its lists show what the model stores.
ScriptedPlayer::Step BankStorageTabStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "open the Storage tab", [] { return BankChooseTab(BankTab::Storage); },
      WithinFrames(kBankRefreshFrames, "the storage's lists",
                   [detail](const SpUserWrapper& user) -> BankRule {
                     const ShownMember index = ReadMember(kBankForm, "TabIndex");
                     if (auto unshown = UnshownMember({&index})) return *unshown;
                     if (*index.value != BankTabValue(BankTab::Storage)) return std::nullopt;
                     const int32_t goods = ShownRows(kBankStorage, "Items");
                     const int32_t chests = ShownRows(kBankStorage, "RewardChests");
                     const int32_t gacha = ShownRows(kBankStorage, "PurchasedGachaOffers");
                     const int32_t retention = ShownRows(kBankStorage, "PurchasedRetentionOffers");
                     if (goods < 0 || chests < 0 || gacha < 0 || retention < 0) return std::nullopt;
                     const auto* bank = user.BankStorage();
                     if (!bank || static_cast<size_t>(chests) != bank->RewardChests().size()) {
                       return std::nullopt;
                     }
                     // The lists show what the model stores once the tab's refresh has run.
                     const BankStored stored = BankStoredOf(user);
                     if ((goods == 0) != (stored.goods == 0) ||
                         gacha + retention != stored.offers) {
                       return std::nullopt;
                     }
                     *detail = "open the Storage tab: " + std::to_string(goods) + " goods, " +
                               std::to_string(chests) + " chests, " + std::to_string(gacha) +
                               " gacha offers, " + std::to_string(retention) + " retention offers";
                     return "";
                   }));
  step.detail = detail;
  return step;
}

// The row of the storage's goods whose name begins with `name` (a stack's name ends with its
// count); none while no row shows it.
std::optional<std::string> BankStoredRow(const std::string& name) {
  const int32_t rows = ShownRows(kBankStorage, "Items");
  for (int32_t i = 0; i < rows; ++i) {
    const std::string row = "Items[" + std::to_string(i) + "]";
    const ShownMember shown = ReadMember(kBankStorage, row + ".Name");
    if (shown.value && shown.value->rfind("\"" + name, 0) == 0) return row;
  }
  return std::nullopt;
}

// The storage's stack of pine logs taken into the inventory by its row's Claim.
ScriptedPlayer::Step BankTakeStoredStep() {
  auto before = std::make_shared<int32_t>(0);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      "take the stored stack",
      [before, detail]() -> Gesture {
        const auto row = BankStoredRow(kBankStoredStack);
        if (!row) return {"no row of the storage shows the stored stack", true};
        const ShownMember name = ReadMember(kBankStorage, *row + ".Name");
        const ShownMember count = ReadMember(kBankStorage, *row + ".Count");
        if (!name.value) return {name.problem, name.later};
        if (!count.value) return {count.problem, count.later};
        const auto goods =
            ReadPlayer([](const SpUserWrapper& user) { return BankStoredOf(user).goods; });
        if (!goods) return {"the model is busy", true};
        *before = *goods;
        *detail = "take the stored stack: " + *count.value + " " + *name.value;
        return PressMember(kBankStorage, *row + ".Claim");
      },
      [before](const SpUserWrapper& user) -> BankRule {
        if (BankStoredOf(user).goods >= *before) return std::nullopt;
        return "";
      });
  step.skip = [](const SpUserWrapper& user) -> BankRule {
    const auto* bank = user.BankStorage();
    if (bank && bank->CountOf(static_cast<game::BankItemTypeId>(kBankStoredGood)) > 0) {
      return std::nullopt;
    }
    return "the storage holds no pine logs";
  };
  step.detail = detail;
  return step;
}

// The storage's first reward chest opened by its row; the reward popup it brings read.
ScriptedPlayer::Step BankOpenChestStep() {
  auto before = std::make_shared<int32_t>(0);
  auto name = std::make_shared<std::string>();
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      "open the reward chest",
      [before, name]() -> Gesture {
        const ShownMember shown = ReadMember(kBankStorage, "RewardChests[0].Name");
        if (!shown.value) return {shown.problem, shown.later};
        const auto chests =
            ReadPlayer([](const SpUserWrapper& user) { return BankStoredOf(user).chests; });
        if (!chests) return {"the model is busy", true};
        *before = *chests;
        *name = *shown.value;
        return PressMember(kBankStorage, "RewardChests[0].Open");
      },
      [before, name, detail](const SpUserWrapper& user) -> BankRule {
        if (BankStoredOf(user).chests >= *before || !BankPopupOpen(kBankRewardPopup)) {
          return std::nullopt;
        }
        *detail = "open the reward chest: " + *name + ", its reward popup open";
        return "";
      });
  step.skip = [](const SpUserWrapper& user) -> BankRule {
    if (BankStoredOf(user).chests > 0) return std::nullopt;
    return "none left";
  };
  step.detail = detail;
  return step;
}

// The path of the first day of the storage's first retention offer that `wanted` accepts by its
// open and taken marks; none while no day is shown, or no shown day fits (`problem` says which).
std::optional<std::string> BankRetentionDay(bool open, std::string& problem, bool& later) {
  const std::string offer = "PurchasedRetentionOffers[0]";
  const int32_t days = ShownRows(kBankStorage, offer + ".Days");
  if (days <= 0) {
    problem = std::string(kBankStorage) + " shows no retention days yet";
    later = true;
    return std::nullopt;
  }
  for (int32_t i = 0; i < days; ++i) {
    const std::string day = offer + ".Days[" + std::to_string(i) + "]";
    const ShownMember available = ReadMember(kBankStorage, day + ".IsAvailable");
    const ShownMember taken = ReadMember(kBankStorage, day + ".IsTaken");
    if (!available.value || !taken.value) {
      problem = available.value ? taken.problem : available.problem;
      later = true;
      return std::nullopt;
    }
    if (*taken.value == "true") continue;
    if ((*available.value == "true") == open) return day;
  }
  problem = open ? "no retention day is open" : "every retention day is open or taken";
  later = false;
  return std::nullopt;
}

// The open retention day taken by its cell; the taken-day popup it brings read.
ScriptedPlayer::Step BankTakeRetentionDayStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      "take the retention day",
      []() -> Gesture {
        std::string problem;
        bool later = false;
        const auto day = BankRetentionDay(true, problem, later);
        if (!day) return {problem, later};
        return PressMember(kBankStorage, *day + ".OnClick");
      },
      [detail](const SpUserWrapper&) -> BankRule {
        const ShownMember name = ReadMember(kBankDayTakenPopup, "StaticInfo.Name");
        if (auto unshown = UnshownMember({&name})) return *unshown;
        std::string problem;
        const auto rows = BankRowsText(kBankDayTakenPopup, "StaticInfo.Items", problem);
        if (!rows) return std::nullopt;
        *detail = "take the retention day: " + *name.value + ", " + *rows;
        return "";
      });
  step.skip = [](const SpUserWrapper&) -> BankRule {
    std::string problem;
    bool later = false;
    if (BankRetentionDay(true, problem, later) || later) return std::nullopt;
    return problem;
  };
  step.detail = detail;
  return step;
}

// The next closed retention day described by its cell's day popup.
ScriptedPlayer::Step BankDescribeRetentionDayStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "describe the next retention day",
      []() -> Gesture {
        std::string problem;
        bool later = false;
        const auto day = BankRetentionDay(false, problem, later);
        if (!day) return {problem, later};
        return PressMember(kBankStorage, *day + ".OnClick");
      },
      [detail](const SpUserWrapper&) -> BankRule {
        const ShownMember offer = ReadMember(kBankDayPopup, "OfferName");
        const ShownMember name = ReadMember(kBankDayPopup, "StaticInfo.Name");
        if (auto unshown = UnshownMember({&offer, &name})) return *unshown;
        std::string problem;
        const auto rows = BankRowsText(kBankDayPopup, "StaticInfo.Items", problem);
        if (!rows) return std::nullopt;
        *detail =
            "describe the next retention day: " + *offer.value + " " + *name.value + ", " + *rows;
        return "";
      });
  step.detail = detail;
  return step;
}

// The gacha offer bought from its popup: a purchased offer more waits in the storage.
ScriptedPlayer::Step BankBuyGachaStep() {
  auto before = std::make_shared<BankStored>();
  auto crystals = std::make_shared<double>(0);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      "buy the gacha offer",
      [before, crystals]() -> Gesture {
        const auto read = ReadPlayer([&](const SpUserWrapper& user) {
          *before = BankStoredOf(user);
          *crystals = BankCrystals(user);
          return 0;
        });
        if (!read) return {"the model is busy", true};
        return PressMember(kBankGachaPopup, "Offer.Prices[0].Purchase");
      },
      [before, crystals, detail](const SpUserWrapper& user) -> BankRule {
        const BankStored now = BankStoredOf(user);
        if (now.offers <= before->offers) return std::nullopt;
        *detail =
            "buy the gacha offer: " + std::to_string(std::llround(*crystals - BankCrystals(user))) +
            " crystals, purchased offers " + std::to_string(before->offers) + " to " +
            std::to_string(now.offers);
        return "";
      });
  step.detail = detail;
  return step;
}

// The storage's first purchased gacha offer's popup opened from its row.
ScriptedPlayer::Step BankPurchasedGachaPopupStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "open the purchased gacha offer's popup",
      [] { return PressMember(kBankStorage, "PurchasedGachaOffers[0].OpenPopup"); },
      [detail](const SpUserWrapper&) -> BankRule {
        const ShownMember name = ReadMember(kBankPurchasedGachaPopup, "Offer.Name");
        if (auto unshown = UnshownMember({&name})) return *unshown;
        std::string problem;
        const auto rows = BankRowsText(kBankPurchasedGachaPopup, "Offer.Items", problem);
        if (!rows) return std::nullopt;
        *detail = "open the purchased gacha offer's popup: " + *name.value + ", " + *rows;
        return "";
      });
  step.detail = detail;
  return step;
}

// The purchased gacha offer opened from its popup: the popup closes, the offer leaves the
// storage, and the popup of what it gave is read.
ScriptedPlayer::Step BankOpenGachaStep() {
  auto before = std::make_shared<int32_t>(0);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      "open the gacha offer",
      [before]() -> Gesture {
        const auto offers =
            ReadPlayer([](const SpUserWrapper& user) { return BankStoredOf(user).offers; });
        if (!offers) return {"the model is busy", true};
        *before = *offers;
        return PressMember(kBankPurchasedGachaPopup, "Offer.Open");
      },
      [before, detail](const SpUserWrapper& user) -> BankRule {
        if (BankStoredOf(user).offers >= *before) return std::nullopt;
        if (WindowViewModel(kBankPurchasedGachaPopup) || !BankPopupOpen(kBankRewardPopup)) {
          return std::nullopt;
        }
        *detail = "open the gacha offer: its popup closed, its reward popup open";
        return "";
      });
  step.detail = detail;
  return step;
}

// The Hospital tab chosen and the stolen stack selected by its row.
ScriptedPlayer::Step BankSelectStolenStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "select the stolen stack",
      []() -> Gesture {
        if (auto choosing = BankOnTab(BankTab::Hospital, "Hospital")) return *choosing;
        return PressMember(kBankHospital, "Items[0].OnClick");
      },
      WithinFrames(
          kBankRefreshFrames, "the redeem panel", [detail](const SpUserWrapper&) -> BankRule {
            const ShownMember selected = ReadMember(kBankHospital, "Items[0].IsSelected");
            const ShownMember count = ReadMember(kBankHospital, "Items[0].Count");
            const ShownMember shown = ReadMember(kBankHospital, "ShowRedeemSlider");
            const ShownMember name = ReadMember(kBankHospital, "RedeemItem.Name");
            const ShownMember most = ReadMember(kBankHospital, "RedeemItem.MaxRedeemedQuantity");
            if (auto unshown = UnshownMember({&selected, &count, &shown, &name, &most})) {
              return *unshown;
            }
            if (*selected.value != "true" || *shown.value != "true") return std::nullopt;
            *detail = "select the stolen stack: " + *count.value + " " + *name.value +
                      ", at most " + *most.value;
            return "";
          }));
  step.skip = [](const SpUserWrapper& user) -> BankRule {
    if (BankStolenUnits(user) > 0) return std::nullopt;
    return "nothing was stolen";
  };
  step.detail = detail;
  return step;
}

// One stolen item bought back: the slider set to 1 as its view writes it, then the redeem
// button pressed.
ScriptedPlayer::Step BankSetRedeemStep() {
  ScriptedPlayer::Step step = WriteStep(
      "set the slider to 1", kBankHospital, "RedeemItem.SliderRedeemedQuantity", int32_t{1},
      WithinFrames(kBankRefreshFrames, "the redeem quantity",
                   MemberShows(kBankHospital, "RedeemItem.SelectedRedeemQuantity", "1")));
  step.skip = [](const SpUserWrapper& user) -> BankRule {
    if (BankStolenUnits(user) > 0) return std::nullopt;
    return "nothing was stolen";
  };
  return step;
}

ScriptedPlayer::Step BankRedeemStep() {
  auto before = std::make_shared<int32_t>(0);
  auto money = std::make_shared<double>(0);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = AnsweredGestureStep(
      "buy the stolen item back",
      [before, money]() -> Gesture {
        const auto read = ReadPlayer([&](const SpUserWrapper& user) {
          *before = BankStolenUnits(user);
          const auto* account = user.Account();
          *money = account ? account->Resources().SoftCurrency : 0;
          return 0;
        });
        if (!read) return {"the model is busy", true};
        return PressMember(kBankHospital, "RedeemItem.OnRedeemClick");
      },
      [before, money, detail](const SpUserWrapper& user) -> BankRule {
        const int32_t now = BankStolenUnits(user);
        if (now >= *before) return std::nullopt;
        const auto* account = user.Account();
        const double left = account ? account->Resources().SoftCurrency : 0;
        *detail = "buy the stolen item back: " + std::to_string(*before - now) + " for " +
                  std::to_string(std::llround(*money - left)) + " soft currency, " +
                  std::to_string(now) + " stolen left";
        return "";
      });
  step.skip = [](const SpUserWrapper& user) -> BankRule {
    if (BankStolenUnits(user) > 0) return std::nullopt;
    return "nothing was stolen";
  };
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
  steps.push_back(
      BankCardPopupStep("crystal offer", "SecondLine", kBankCrystalOffer, kBankOfferPopup));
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
  steps.push_back(
      BankStorePackStep("buy the first crystal pack", kBankForm, "DefaultPayments.First.Purchase"));
  // 8. The minibank, short of 50 crystals, and its first pack.
  steps.push_back(BankMinibankOpenStep());
  steps.push_back(BankStorePackStep("buy the minibank's first pack", kBankMinibank,
                                    "First.Purchase", "minibank"));
  // 9. The storage: a stored good, the reward chest, the retention days.
  steps.push_back(BankStorageTabStep());
  steps.push_back(BankTakeStoredStep());
  steps.push_back(BankOpenChestStep());
  steps.push_back(BankCloseRewardStep("close the chest's reward popup"));
  steps.push_back(BankTakeRetentionDayStep());
  steps.push_back(BankCloseStep("close the taken-day popup", kBankDayTakenPopup, "OnOk"));
  steps.push_back(BankDescribeRetentionDayStep());
  steps.push_back(BankCloseStep("close the day popup", kBankDayPopup, "OnOk"));
  // 10. The gacha offer bought on the Supplies tab and opened from the storage.
  steps.push_back(BankTabStep("Supplies", BankTab::Supplies, kBankGachaOffer));
  steps.push_back(BankCardPopupStep("gacha offer", "FirstLine", kBankGachaOffer, kBankGachaPopup));
  steps.push_back(BankBuyGachaStep());
  steps.push_back(BankCloseStep("close the gacha offer's popup", kBankGachaPopup));
  steps.push_back(BankStorageTabStep());
  steps.push_back(BankPurchasedGachaPopupStep());
  steps.push_back(BankOpenGachaStep());
  steps.push_back(BankCloseRewardStep("close the gacha's reward popup"));
  // 11. A stolen log bought back in the hospital.
  steps.push_back(BankSelectStolenStep());
  steps.push_back(BankSetRedeemStep());
  steps.push_back(BankRedeemStep());
  // 12. The bank closed.
  steps.push_back(PressStep("close the bank", kBankForm, "Close", WindowClosed(kBankForm)));

  WholeStateCheck check;
  check.digest = CurrentModelDigest;
  check.asking = "bank asks for the whole state";
  check.reached = "bank reached";
  check.differs = "the model differs from the server's state in its ";
  return ScriptedPlayer(output, "bank", std::move(steps), WholeStateFinish(std::move(check)));
}

}  // namespace apps
