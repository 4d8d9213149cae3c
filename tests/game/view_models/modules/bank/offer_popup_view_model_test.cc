// The offer popups' window over the real composite model: the offer its navigation names, filled
// when enabled and again at each change of the player's offers, whichever of the four popups.
#include "game/view_models/modules/bank/offer_popup_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/player_world.h"
#include "support/served_static_data.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

constexpr auto kOfferType = static_cast<OfferTypeId>(12);
constexpr auto kUntypedOffer = static_cast<OfferTypeId>(13);  // no static type

class OfferPopupViewModelTest : public test::SocialScreensFixture {
 protected:
  // Offer 12, "Pack", with two purchases left: no rows and no price buttons, so that only the
  // popup's own part shows.
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(
        R"({"t":{"i":[{"t":0,"r":{"p":{"p":{"p":{"i":{}}}}},"i":12,)"
        R"("v":{"n":{"c":"Pack"},"d":{"c":"All you need"},"t":[]},"p":[]}]}})"));
    auto data = test::NewPlayerWorldData();
    auto offers = std::make_shared<UserOffersData>();
    auto offer = std::make_shared<Offer>();
    offer->TypeId = kOfferType;
    offer->PurchasesLeft = 2;
    auto unknown = std::make_shared<Offer>();
    unknown->TypeId = kUntypedOffer;
    unknown->PurchasesLeft = 4;
    offers->Offers = std::vector<std::shared_ptr<Offer>>{offer, unknown};
    data->OffersData = offers;
    SignIn(data);
    Frame();
  }
  void TearDown() override {
    guaranteed.reset();
    retention.reset();
    SocialScreensFixture::TearDown();
  }

  template <class TNavigation>
  std::shared_ptr<OfferPopupViewModel<TNavigation>> Open(OfferTypeId type = kOfferType) {
    std::shared_ptr<TNavigation> navigation;
    {
      auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
      navigation = std::make_shared<TNavigation>(
          core::ModelRef<Offer>(guard, guard.Model()->User().Offers()->One(type)), BankTab::Best,
          PurchaseReason::BankClicked(BankButtonClickFrom::Location));
    }
    auto popup = std::make_shared<OfferPopupViewModel<TNavigation>>();
    popup->SetNavigation(navigation);
    popup->Enable();
    Frame();
    return popup;
  }
  // Changes the purchases left, with the offers' change event when `announced`.
  void SetPurchasesLeft(int32_t left, bool announced) {
    Edit([left, announced](CompositeModel& model) {
      SpOffersWrapper* offers = model.User().Offers();
      offers->One(kOfferType)->PurchasesLeft = left;
      if (announced) offers->OnChanged.Enqueue();
    });
    Frame();
  }

  std::shared_ptr<OfferPopupViewModel<GuaranteedOfferPopupNavigation>> guaranteed;
  std::shared_ptr<OfferPopupViewModel<RetentionOfferPopupNavigation>> retention;
};

TEST_F(OfferPopupViewModelTest, ThePopupShowsItsNavigationsOfferAndFollowsTheOffersChanges) {
  guaranteed = Open<GuaranteedOfferPopupNavigation>();
  EXPECT_EQ(guaranteed->Offer->PurchasesLeft.Value(), 2);
  EXPECT_EQ(guaranteed->Offer->Name.Value(), "[Pack]");
  EXPECT_EQ(guaranteed->Offer->Prices.Count(), 0);

  SetPurchasesLeft(1, false);
  EXPECT_EQ(guaranteed->Offer->PurchasesLeft.Value(), 2) << "no change was announced";
  SetPurchasesLeft(1, true);
  EXPECT_EQ(guaranteed->Offer->PurchasesLeft.Value(), 1);

  // Another popup's navigation reads the same offer.
  retention = Open<RetentionOfferPopupNavigation>();
  EXPECT_EQ(retention->Offer->PurchasesLeft.Value(), 1);

  // A disabled popup hears nothing more.
  guaranteed->Disable();
  SetPurchasesLeft(0, true);
  EXPECT_EQ(guaranteed->Offer->PurchasesLeft.Value(), 1);
  EXPECT_EQ(retention->Offer->PurchasesLeft.Value(), 0);
}

TEST_F(OfferPopupViewModelTest, AnOfferOfAnUnknownTypeShowsItsPurchasesLeftAndOneWarning) {
  guaranteed = Open<GuaranteedOfferPopupNavigation>(kUntypedOffer);
  EXPECT_EQ(guaranteed->Offer->PurchasesLeft.Value(), 4);
  EXPECT_EQ(guaranteed->Offer->Prices.Count(), 0);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Unknown offer type 13"));
}

}  // namespace
}  // namespace game
