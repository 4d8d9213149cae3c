/*
 * Follows an offer's price button from the option it is given to the end of the purchase it
 * starts, over fake billing and game commands. Set() turns an option into the shown texts, and
 * Purchase() acts on the option last accepted: a store price starts a billing payment, an
 * affordable resources price asks for confirmation and then sends a buy command, and one beyond
 * the balance opens an alert that leads to the bank. The commands wait until a test answers them,
 * so the state during a running purchase can be checked too. Queued events must be drained before
 * results are read.
 */
#include "game/view_models/modules/bank/offer_price_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/guid.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/bank_storage/commands/log_open_bank_cmd.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/offers/commands/buy_resource_offer_cmd.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/login/sign_in_credentials.h"
#include "game/models/payments/billing_dtos.h"
#include "game/models/payments/client_custom_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/payments_fixture.h"
#include "support/recorded_game_cmds.h"
#include "support/served_static_data.h"
#include "support/view_models/popup_cmd_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using BuyNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, BuyResourceOfferIn>,
                                              FamilyCmdOutput<UserCmdFamily, BuyResourceOfferOut>>;
using BankOpeningNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, LogOpenBankIn>,
                                                      FamilyCmdOutput<GameCmdFamily, void>>;
using PriceStartNetwork = test::BillingFakeCmd<StartPaymentRequestDto, StartPaymentResponseDto>;

constexpr auto kPricedOffer = static_cast<OfferTypeId>(12);

// Offer 12 costs 5 crystals; the player holds 10 crystals and 100 soft currency.
constexpr const char* kPriceStatics =
    R"({"t":{"i":[{"i":12,"p":[{"p":{"r":{"g":5}},"c":1},{"p":{"r":{"t":500,"g":20}},"c":2}]}]}})";

// The popup a price button belongs to.
class PricePopup final : public core::INavigation {
 public:
  // Stands in for a real popup with a single flag, which Close() clears and the tests read or set
  // directly. No popup service is involved, so closing takes effect at once.
  bool IsOpened() const override { return opened; }
  bool IsClosed() const override { return !opened; }
  void Close() override { opened = false; }
  bool opened = true;
};

// Joins the popup services with the payments fixture, as a purchase needs both: alerts and notices
// on one side, billing on the other. The constructor adds the player's balances, the offer's
// static data and the recording of game commands.
class OfferPriceViewModelTest : public test::WithPopupServices<test::PaymentsFixture> {
 protected:
  OfferPriceViewModelTest() {
    // The service is registered under its interface, which the view model also sees; the cast
    // reaches the concrete class, whose Set() puts in the test's data.
    auto statics = std::dynamic_pointer_cast<StaticDataService>(
        core::PullRequired<IStaticDataService>().Get());
    statics->Set(test::ReadStaticData(kPriceStatics));
    data->AccountData =
        json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"g":10,"t":100}})");
    data->CraftingData = json::FromJsonStr<std::shared_ptr<UserCraftingData>>(R"({"b":[]})");
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"b":[]})");
    data->OffersData =
        json::FromJsonStr<std::shared_ptr<UserOffersData>>(R"({"o":[{"i":12,"l":3}]})");
    // The player's own segment is one the cluster has, for the game server's commands.
    auto signIn = std::make_shared<SignInCredentials>();
    signIn->SegmentId = 1;
    settings->Put(signIn);
    // The billing fixture's own answer function is kept and called last, so that billing orders
    // still reach it. It is captured by value: the member is overwritten on the next line, and
    // calling it from inside would recurse.
    auto billing = factory->answerWith;
    factory->answerWith = [this, billing](const NetworkCmdOrder& order) {
      // RecordGameCmd() gives null for an order of another kind, so an order falls through from
      // buys to openings and then to billing.
      if (auto made = test::RecordGameCmd(order, buys)) return made;
      if (auto made = test::RecordGameCmd(order, openings)) return made;
      return billing(order);
    };
  }
  // Answers the commands that are still recorded, so that none is left waiting when the fixture
  // goes. Buys are rejected only if they have an input; bank openings are simply confirmed, as no
  // test looks at them.
  ~OfferPriceViewModelTest() override {
    for (const auto& buy : buys) {
      if (buy->input) Reject(*buy);
    }
    for (const auto& opening : openings) {
      opening->Ok(std::make_shared<FamilyCmdOutput<GameCmdFamily>>());
      opening->Finished();
    }
  }

  // An option of `count` purchases for `price` ({"p":1} or {"r":{"g":5}}), with an old price
  // and a percent when given.
  static std::shared_ptr<OfferPriceInfo> Option(const std::string& price, int32_t count = 1,
                                                const std::string& old = "",
                                                std::optional<int32_t> percent = std::nullopt) {
    auto info = std::make_shared<OfferPriceInfo>();
    info->Price = json::FromJsonStr<std::shared_ptr<OfferPrice>>(price);
    if (!old.empty()) info->OldPrice = json::FromJsonStr<std::shared_ptr<OfferPrice>>(old);
    info->DiscountPercents = percent;
    info->PurchaseCount = count;
    return info;
  }
  // Reads the popup member at the time of the call, so a test that replaces the popup has to do so
  // before building the data.
  OfferPriceViewModel::SettableData Data(std::shared_ptr<OfferPriceInfo> info) {
    return {popup, std::move(info), kPricedOffer, BankTab::Best,
            PurchaseReason::BankClicked(BankButtonClickFrom::Location)};
  }
  // Joins the button's values in one line: resources price, price, old price, percent, count,
  // resource. An absent text reads "(none)" and an empty one reads as nothing, which keeps the two
  // apart in the expectations.
  std::string Shown() const {
    return base::Format(
        "{0}|{1}|{2}|{3}|{4}|{5}", button->IsResourcesPrice.Value() ? "true" : "false",
        button->Price.Value().value_or("(none)"), button->OldPrice.Value().value_or("(none)"),
        button->DiscountPercents.Value(), button->PurchaseCount.Value(),
        button->ResourceId.Value());
  }
  // Null both when no popup is shown and when the top one is not an alert, so the tests assert it
  // before use.
  std::shared_ptr<AlertPopupNavigation> Alert() const {
    auto top = popups->Current();
    return top ? std::dynamic_pointer_cast<AlertPopupNavigation>(top->Navigation()) : nullptr;
  }

  std::vector<std::shared_ptr<BuyNetwork>> buys;
  std::vector<std::shared_ptr<BankOpeningNetwork>> openings;
  std::shared_ptr<PricePopup> popup = std::make_shared<PricePopup>();
  std::shared_ptr<OfferPriceViewModel> button = std::make_shared<OfferPriceViewModel>();
};

TEST_F(OfferPriceViewModelTest, EachPriceOptionShowsItsTextsAndCurrency) {
  LoadOneStorePrice();
  struct Case {
    std::string name;
    std::shared_ptr<OfferPriceInfo> option;
    std::string shown;
  };
  // A store price names no currency (0), crystals are 1 and soft currency is 2. With 20 crystals
  // and 500 soft currency the two values part ways: the text is 20 while the resource is 2. The
  // price the store does not sell gives an empty text, not an absent one.
  const Case cases[] = {
      {"a store price", Option(R"({"p":1})", 1), "false|1,99 €|(none)|0|1|0"},
      {"a store price the store does not sell", Option(R"({"p":7})"), "false||(none)|0|1|0"},
      {"crystals and soft currency: the crystals shown, soft currency named",
       Option(R"({"r":{"g":20,"t":500}})", 2), "true|20|(none)|0|2|2"},
      {"a fraction of soft currency", Option(R"({"r":{"t":2.5}})"), "true|2.5|(none)|0|1|2"},
      {"a discount", Option(R"({"r":{"g":5}})", 1, R"({"r":{"g":8}})", 37), "true|5|8|37|1|1"},
  };
  // One button takes all the options in turn, so each must overwrite the one before: "1,99 €" has
  // to give way to the empty text in the second case.
  for (const auto& c : cases) {
    button->Set(Data(c.option));
    EXPECT_EQ(Shown(), c.shown) << c.name;
  }
}

TEST_F(OfferPriceViewModelTest, AnInvalidOptionIsLoggedAndChangesNothing) {
  button->Set(Data(Option(R"({"r":{"g":5}})")));
  const std::string before = Shown();
  // In turn: no option, no price, an old price without a percent, and a percent without an old
  // price. The last two carry a price of 6 and a count of 3, so an option applied in part would
  // show against the earlier price of 5 and count of 1.
  const std::shared_ptr<OfferPriceInfo> invalid[] = {
      nullptr,
      Option(R"({})"),
      Option(R"({"r":{"g":6}})", 3, R"({"r":{"g":8}})"),
      Option(R"({"r":{"g":6}})", 3, "", 20),
  };
  for (const auto& option : invalid) button->Set(Data(option));
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 4U);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Invalid offer price info."));
}

TEST_F(OfferPriceViewModelTest, AStorePriceIsBoughtForTheOfferAndItsPopupClosesOnSuccess) {
  LoadOneStorePrice();
  button->Set(Data(Option(R"({"p":1})")));
  button->Purchase();
  events->Drain();
  // Billing commands are kept by the payments fixture rather than in buys, and are looked up by
  // their request and response types.
  const auto starts = Billing<StartPaymentRequestDto, StartPaymentResponseDto>();
  ASSERT_THAT(starts, SizeIs(1));
  EXPECT_EQ(starts[0]->input->Value.CustomData,
            json::ToJsonStr(
                ClientCustomData::Offer(PurchaseReason::BankClicked(BankButtonClickFrom::Location),
                                        kPricedOffer, BankTab::Best)));
  // The screen stays blocked while the payment waits for its answer; the matching unblock comes
  // only after the reply below.
  EXPECT_THAT(blocker->Calls(), ElementsAre("BlockUi"));

  StartPaymentResponseDto reply;
  reply.BillingTransactionId = base::Guid::TryParse("0f8fad5b-d9cb-469f-a165-70867728950e");
  Reply<StartPaymentRequestDto, StartPaymentResponseDto>(*starts[0], reply);
  events->Drain();
  EXPECT_FALSE(popup->opened);
  EXPECT_THAT(blocker->Calls(), ElementsAre("BlockUi", "UnblockUi"));
}

// The second option replaces the first even though it cannot be sold. If the button kept the first
// product, the tap would charge for a price that is no longer on screen; instead it logs an error
// and starts neither a payment nor an alert.
TEST_F(OfferPriceViewModelTest, APriceNoLongerShownIsNeverBought) {
  LoadOneStorePrice();
  button->Set(Data(Option(R"({"p":1})")));
  button->Set(Data(Option(R"({"p":7})")));  // the store does not sell it
  button->Purchase();
  events->Drain();
  EXPECT_THAT((Billing<StartPaymentRequestDto, StartPaymentResponseDto>()), IsEmpty());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Invalid price."));
  EXPECT_FALSE(popups->Current());
}

TEST_F(OfferPriceViewModelTest, AResourcesPriceIsBoughtAfterTheConfirmationOnce) {
  LoadOneStorePrice();
  button->Set(Data(Option(R"({"r":{"g":5}})")));
  button->Purchase();
  Drain();
  auto confirm = Alert();
  ASSERT_TRUE(confirm);
  EXPECT_EQ(confirm->Title, "[l10n:bank-form/alerts/confirm-purchase#title]");
  EXPECT_EQ(static_cast<int>(confirm->Buttons), 6);
  // Declining sends nothing, and the same alert is then clicked again with Yes to go through with
  // the purchase.
  confirm->Click(DialogButton::No);
  EXPECT_THAT(buys, IsEmpty());

  confirm->Click(DialogButton::Yes);
  confirm->Click(DialogButton::Yes);  // a second tap while the purchase runs
  // Two taps on Yes but one command: the second is ignored while the first is unanswered,
  // otherwise the player would pay twice.
  ASSERT_THAT(buys, SizeIs(1));
  EXPECT_EQ(buys[0]->input->ServerMethod, "Offers.BuyResourceOffer");
  EXPECT_EQ(json::ToJsonStr(buys[0]->input->Value.Value),
            R"({"i":12,"p":1,"t":0,"r":{"w":1,"b":1}})");
  EXPECT_TRUE(popup->opened);

  buys[0]->Ok(Answer(BuyResourceOfferOut{}));
  buys[0]->Finished();
  // The fixture's destructor rejects what is left in buys, so a command that already has its
  // answer must be taken out.
  buys.clear();  // answered
  events->Drain();
  EXPECT_FALSE(popup->opened);
  EXPECT_THAT(Notices(), ElementsAre("successful"));
}

TEST_F(OfferPriceViewModelTest, AShortageAlertNamesTheMissingCurrencyAndLeadsToItsOffers) {
  struct Case {
    std::string name;
    std::string price;
    std::string title;
    std::string description;
    BankSubTab subTab;
  };
  // The player has 10 crystals and 100 soft currency. The first price lacks 10 crystals and 400
  // soft currency, and soft currency wins; the second lacks 2 crystals only.
  const Case cases[] = {
      {"short of both: soft currency named", R"({"r":{"g":20,"t":500}})",
       "[l10n:bank-form/alerts/not-enough-soft-currency#title]",
       "[l10n:bank-form/alerts/not-enough-soft-currency#description]", BankSubTab::SoftCurrency},
      {"short of crystals", R"({"r":{"g":12}})",
       "[l10n:bank-form/alerts/not-enough-gold-money#title]",
       "[l10n:bank-form/alerts/not-enough-gold-money#description]", BankSubTab::Crystals},
  };
  localization->texts["l10n:bank-form/alerts/not-enough-soft-currency#description"] = "{0} more";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    popup->opened = true;
    // Opened on another tab and sub tab than the alert leads to, so the bank found afterwards
    // cannot be mistaken for this one.
    auto form = std::make_shared<BankFormNavigation>(BankTab::Storage, BankSubTab::Bestsellers);
    form->Open();
    button->Set(Data(Option(c.price)));
    button->Purchase();
    Drain();
    auto shortage = Alert();
    ASSERT_TRUE(shortage);
    EXPECT_EQ(shortage->Title, c.title);
    if (c.subTab == BankSubTab::SoftCurrency) {
      EXPECT_EQ(shortage->Description, "400 more");
    }
    shortage->Click(DialogButton::Yes);
    shortage->Close();
    Drain();
    EXPECT_TRUE(form->IsClosed()) << "the current form closes first";
    auto bank = std::dynamic_pointer_cast<BankFormNavigation>(forms->Current()->Navigation());
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->Tab(), BankTab::Supplies);
    EXPECT_EQ(bank->SubTab(), c.subTab);
    // The reason is no longer the bank click the button was given but the shortage of this very
    // offer.
    EXPECT_EQ(bank->Reason(), PurchaseReason::NotEnoughOffer(kPricedOffer));
    bank->Close();
    Drain();
  }
  EXPECT_THAT(buys, IsEmpty());
}

TEST_F(OfferPriceViewModelTest, AResourcesPurchaseFinishingAfterItsPopupClosedTouchesNothingOfIt) {
  LoadOneStorePrice();
  for (const bool succeeds : {false, true}) {
    SCOPED_TRACE(succeeds ? "success" : "failure");
    popup = std::make_shared<PricePopup>();
    button = std::make_shared<OfferPriceViewModel>();
    button->Set(Data(Option(R"({"r":{"g":5}})")));
    button->Purchase();
    Drain();
    auto confirm = Alert();
    ASSERT_TRUE(confirm);
    confirm->Click(DialogButton::Yes);
    ASSERT_THAT(buys, SizeIs(1));
    // The popup is closed and the test's hold on the button dropped while the command is still
    // unanswered, so its completion has to cope without either of them.
    popup->Close();
    button.reset();
    if (succeeds) {
      buys[0]->Ok(Answer(BuyResourceOfferOut{}));
      buys[0]->Finished();
    } else {
      Reject(*buys[0]);
    }
    buys.clear();
    events->Drain();
  }
  // Two passes, one notice: the failed purchase comes first and adds nothing to the list.
  EXPECT_THAT(Notices(), ElementsAre("successful")) << "the payment service hears the success only";
}

}  // namespace
}  // namespace game
