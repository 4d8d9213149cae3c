// The triggered blueprint offer's popup over a signed-in player: its name, its personal price
// and goods, and the purchase that needs a store price.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/bank/blueprint_trigger_view_model.h"
#include "json/json_main.h"
#include "support/served_static_data.h"
#include "support/view_models/loaded_store.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

// Goods 1 .. 3 stand for items 11 .. 13, good 4 is coins, good 5 has no data part; offer type 30
// is "Blueprint deal".
constexpr std::string_view kTriggerStatics =
    R"({"i":{"i":[{"i":11},{"i":12},{"i":13}],"s":[]},)"
    R"("d":{"i":[{"i":1,"n":{"c":"plan 1"},"d":{"c":"A plan"},"v":{"i":11}},)"
    R"({"i":2,"n":{"c":"plan 2"},"v":{"i":12}},{"i":3,"n":{"c":"plan 3"},"v":{"i":13}},)"
    R"({"i":4,"n":{"c":"coins"},"r":{"r":{"g":1}}},{"i":5,"n":{"c":"odd"}}]},)"
    R"("t":{"i":[{"i":30,"t":0,"g":{},"v":{"n":{"c":"Blueprint deal"}}}]}})";

class BlueprintTriggerTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    store.emplace();
    statics->Set(test::ReadStaticData(kTriggerStatics));
    SetOffer(R"({"p":{"p":{"p":1}}})",
             R"({"t":0,"r":{"p":{"p":{"p":{"i":{"1":1,"2":1,"3":1}}}}}})");
  }
  void TearDown() override {
    popup.reset();
    SocialScreensFixture::TearDown();
  }

  // The player's offer 30 with the price and reward overrides.
  void SetOffer(const std::string& price, const std::string& reward) {
    auto data = std::make_shared<UserGameData>();
    data->OffersData = json::FromJsonStr<std::shared_ptr<UserOffersData>>(
        R"({"o":[{"i":30,"p":)" + price + R"(,"r":)" + reward + "}]}");
    SignIn(data);
    Frame();
  }
  void Open() {
    auto navigation =
        std::make_shared<BlueprintTriggerPopupNavigation>(static_cast<OfferTypeId>(30));
    navigation->Open();
    Frame();
    popup = std::make_shared<BlueprintTriggerViewModel>();
    popup->SetNavigation(navigation);
    popup->Enable();
  }

  std::optional<test::LoadedStore> store;  // the store's prices, once the application runs
  std::shared_ptr<BlueprintTriggerViewModel> popup;
};

TEST_F(BlueprintTriggerTest, ThePopupShowsTheOffersNamePriceAndGoodsFirstMarked) {
  Open();
  EXPECT_EQ(popup->OfferName.Value(), "[Blueprint deal]");
  EXPECT_EQ(popup->Price.Value(), "1,99 €");
  ASSERT_EQ(popup->Items.Count(), 3);
  EXPECT_TRUE(popup->Items.At(0)->IsFirstItem.Value());
  EXPECT_FALSE(popup->Items.At(1)->IsFirstItem.Value());
  EXPECT_EQ(popup->Items.At(0)->Item->TypeId.Value(), 11);
  EXPECT_EQ(popup->Items.At(0)->ItemDataTypeId.Value(), 1);
  EXPECT_EQ(popup->Items.At(0)->Tooltip.Value().Description, "[A plan]");
  popup->Close();
  Frame();
}

TEST_F(BlueprintTriggerTest, WithoutAStorePriceThePriceIsEmptyAndBuyStartsNothing) {
  // A price id the store does not list, and a reward without a guaranteed prize.
  SetOffer(R"({"p":{"p":{"p":7}}})", R"({"t":0,"r":{}})");
  Open();
  EXPECT_EQ(popup->Price.Value(), "");
  EXPECT_EQ(popup->Items.Count(), 0);
  popup->Buy();
  Frame();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Invalid price."));
  EXPECT_TRUE(blockUi->Calls().empty());
  popup->Close();
  Frame();
}

TEST_F(BlueprintTriggerTest, AGoodWithoutADataPartShowsNoIconAndTheOthersStill) {
  SetOffer(R"({"p":{"p":{"p":1}}})", R"({"t":0,"r":{"p":{"p":{"p":{"i":{"5":1,"4":2}}}}}})");
  Open();
  ASSERT_EQ(popup->Items.Count(), 2);
  EXPECT_EQ(popup->Items.At(0)->Item->TypeId.Value(), 0);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Unknown bank item type 5 in a row"));
  EXPECT_EQ(popup->Items.At(1)->ItemDataTypeId.Value(), 0);  // coins
  popup->Close();
  Frame();
}

}  // namespace
}  // namespace game
