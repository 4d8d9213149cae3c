/*
 * Opens the personal trader panel over a scene whose wagon, tokens and packs are rewritten at
 * sign-in, then checks what the panel shows. Wagon() makes that rewrite for SignIn, Panel() opens
 * the view model on the wagon and runs frames, and the tests read its observable values. Requests
 * to see the products are caught in the shared list of reveals and stay pending until a test
 * answers or refuses them. This lets the tests look at the panel before, during and after a
 * reveal. The rest covers sale states, selection, count limits, totals past 32 bits, expiration
 * and the tabs of the enclosing trader panel.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "../crafting/bench_panel_fixture.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/scenes/commands/see_products_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/trader_type_info.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/modules/trader/trader_view_model.h"

extern GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::SeeProductsIn, ::game::SeeProductsOut);

namespace game {
namespace {

using ::testing::ElementsAre;
using TraderState = TraderItemStateType;

// A type id, matched against an object's TypeId and a static row's Id; the wagon's id within the
// scene is a different number, found by WagonId().
constexpr int32_t kWagon = 200021;

// A pack for the wagon: the item, packs left and an expiration seconds from the fixture's start.
struct Pack {
  // The defaults make an empty {} in a test's list an ordinary pack on sale: pine logs, three
  // left, no expiration.
  int32_t typeId = static_cast<int32_t>(test::kPineLog);
  int32_t remaining = 3;
  // Empty leaves the pack without an expiration time; a negative value puts it in the past, so
  // Expiring(-1) is sold out from the first frame.
  std::optional<int64_t> expiresIn;
};

Pack Left(int32_t remaining) { return Pack{static_cast<int32_t>(test::kPineLog), remaining, {}}; }
Pack Expiring(int64_t seconds) { return Pack{static_cast<int32_t>(test::kPineLog), 3, seconds}; }

class PersonalTraderViewModelTest : public test::BenchPanelFixture {
 protected:
  void SetUp() override {
    BenchPanelFixture::SetUp();
    // The base handler is taken after the base SetUp and kept by value in the new one, so orders
    // that RecordGameCmd does not take still get the bench's answers.
    auto bench = network->answerWith;
    network->answerWith = [this, bench](const NetworkCmdOrder& order) {
      auto made = test::RecordGameCmd(order, reveals);
      return made ? made : bench(order);
    };
  }

  void TearDown() override {
    // Whatever is still listed gets refused before the base fixture goes down, so a test that has
    // answered its reveal clears the list first.
    for (const auto& reveal : reveals) Refuse(reveal);
    BenchPanelFixture::TearDown();
  }

  // The wagon's products seen (or not), with these packs at positions 0, 1, ... and the mocks
  // given by position; the player's tokens.
  static Adjust Wagon(bool seen, const std::vector<Pack>& packs,
                      const std::vector<int32_t>& mockedAt, double tokens) {
    // Capturing by value copies both vectors, so the returned function does not depend on the
    // temporaries the callers pass in.
    return [=](UserGameData& game) {
      for (auto& [id, object] : *game.SceneData->SectorScene->SceneObjects) {
        (void)id;
        // The player walked up to the wagon at (38, 20).
        if (object->IsPlayer()) object->Place = SceneObjectPlace::Create(36, 20);
        if (static_cast<int32_t>(object->TypeId) != kWagon) continue;
        auto& trader = *object->TraderInfo;
        trader.WereProductsSeen = seen;
        // Both collections start out empty, so the positions hold just what the test asked for and
        // nothing from the scene's own data.
        trader.Packs.emplace();
        trader.Mocks.emplace();
        for (size_t i = 0; i < packs.size(); ++i) {
          auto pack = std::make_shared<ProductPackObject>();
          pack->TypeId = static_cast<InventoryItemTypeId>(packs[i].typeId);
          // Count is the pieces in one pack, shown as "5" in the description; RemainingSize is the
          // packs left and bounds the count that can be chosen.
          pack->Count = 5;
          pack->RemainingSize = packs[i].remaining;
          if (packs[i].expiresIn) {
            pack->ExpirationTime = kStart + base::TimeSpan::FromSeconds(*packs[i].expiresIn);
          }
          // The list index becomes the position, and mocks use the same positions: {3} puts a mock
          // over the fourth pack.
          trader.Packs->Add(static_cast<int32_t>(i), pack);
        }
        for (const int32_t position : mockedAt) {
          // Stone and 10 differ from the packs' pine logs and 5, so a test can tell which of the
          // two a cell shows.
          auto mock = std::make_shared<ProductMockObject>();
          mock->TypeId = test::kStone;
          mock->Count = 10;
          trader.Mocks->Add(position, mock);
        }
      }
      // Tokens are fractional, so 14.5 can fall just short of a price of 15.
      game.AccountData->Resources = std::make_shared<Resources>();
      game.AccountData->Resources->SoftCurrency = tokens;
    };
  }

  int32_t WagonId() {
    // The guard is released on return, before Panel() passes the id to Set. With no wagon in the
    // scene the result is 0.
    auto guard = Read();
    for (const auto& [id, object] : *guard.Model()->User().Scenes()->Current()->Objects()) {
      if (static_cast<int32_t>(object->TypeId) == kWagon) return id;
    }
    return 0;
  }

  // Set comes before Enable, so the panel knows its trader when the frames run; an unseen wagon
  // has sent its reveal by the time this returns.
  std::shared_ptr<PersonalTraderViewModel> Panel() {
    auto panel = std::make_shared<PersonalTraderViewModel>();
    panel->Set(WagonId(), playerPlace);
    panel->Enable();
    Frames();
    return panel;
  }

  static std::vector<TraderState> States(const PersonalTraderViewModel& panel) {
    std::vector<TraderState> states;
    for (int32_t i = 0; i < panel.Items.Count(); ++i) {
      states.push_back(static_cast<TraderState>(panel.Items.At(i)->State.Value()));
    }
    return states;
  }

  std::vector<std::shared_ptr<Network<SeeProductsIn, SeeProductsOut>>> reveals;

 private:
  // As a member of the derived class it outlasts TearDown, yet is destroyed before the base
  // fixture's members.
  Slot<ICorrectableTimeService> _correctableSlot{clock};
};

TEST_F(PersonalTraderViewModelTest, AFirstVisitRevealsTheProductsOnceAndListsThemOnceSeen) {
  SignIn(Wagon(false, {{}}, {}, 100));
  auto panel = Panel();
  EXPECT_FALSE(panel->WasSeen.Value());
  EXPECT_EQ(panel->Items.Count(), 0);
  ASSERT_EQ(reveals.size(), 1u);
  ASSERT_NE(reveals[0]->input, nullptr)
      << test::What(errors->Reports().empty() ? nullptr : errors->Reports()[0].exception);
  EXPECT_EQ(reveals[0]->input->Value.Value.TraderId, WagonId());
  // Forces another refresh while the first request is pending; the count staying at 1 shows that a
  // refresh does not repeat it.
  panel->MarkAsDirty();
  Frames();
  EXPECT_EQ(reveals.size(), 1u) << "not again while it runs";

  // The answer is a default response, so the one product listed afterwards is the pack Wagon()
  // placed.
  test::AnswerGameCmd(*reveals[0], UserResponseDto<SeeProductsOut>{});
  reveals.clear();  // answered: nothing to refuse at the end
  Frames();
  EXPECT_TRUE(panel->WasSeen.Value());
  EXPECT_EQ(panel->Items.Count(), 1);
}

TEST_F(PersonalTraderViewModelTest, ARefusedRevealIsSentAgainOnlyAtTheNextOpening) {
  SignIn(Wagon(false, {{}}, {}, 100));
  auto panel = Panel();
  ASSERT_EQ(reveals.size(), 1u);
  Refuse(reveals[0]);
  Frames();
  panel->MarkAsDirty();
  Frames();
  EXPECT_EQ(reveals.size(), 1u) << "no request on every refresh after a refusal";

  // Reopens the same object. The refused reveal is still in the list, so a second request brings
  // the size to 2.
  panel->Disable();
  panel->Set(WagonId(), playerPlace);
  panel->Enable();
  Frames();
  EXPECT_EQ(reveals.size(), 2u);
}

// The panel closed while its reveal runs: nothing holds it through the command's callbacks, and
// the answer or refusal that comes after reaches nothing.
TEST_F(PersonalTraderViewModelTest, ARevealThatEndsAfterThePanelHasGoneReachesNothing) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "answered");
    SignIn(Wagon(false, {{}}, {}, 100));
    auto panel = Panel();
    ASSERT_EQ(reveals.size(), 1u);
    // After the reset the test holds no strong reference, so the pointer expires at once unless
    // the pending command keeps the panel alive.
    const std::weak_ptr<PersonalTraderViewModel> weak = panel;
    panel->Disable();
    panel.reset();
    EXPECT_TRUE(weak.expired());
    if (refused) {
      Refuse(reveals[0]);
    } else {
      test::AnswerGameCmd(*reveals[0], UserResponseDto<SeeProductsOut>{});
    }
    // Also empties the list for the second round, which again expects exactly one reveal.
    reveals.clear();
    Frames();
    if (!refused) {
      for (const auto& r : errors->Reports()) ADD_FAILURE() << test::What(r.exception);
    }
  }
}

// Position 0 has no packs left, 1 expired a second before the start, 2 is on sale but 14.5 tokens
// do not cover 15, and 3 is mocked although its pack has three left.
TEST_F(PersonalTraderViewModelTest, EachProductShowsWhetherItIsOnSaleAndTheFirstOnSaleIsSelected) {
  // The pine logs' pack costs 15 tokens.
  SignIn(Wagon(true, {Left(0), Expiring(-1), {}, Pack{}}, {3}, 14.5));
  auto panel = Panel();
  EXPECT_TRUE(reveals.empty());
  EXPECT_THAT(States(*panel), ElementsAre(TraderState::SoldOut, TraderState::SoldOut,
                                          TraderState::TokensNotEnough, TraderState::SoldOut));
  EXPECT_EQ(panel->Items.At(3)->ItemTypeId->TypeId.Value(), static_cast<int32_t>(test::kStone))
      << "a mocked position shows the mock";
  EXPECT_EQ(panel->Items.At(3)->Count.Value(), 10);
  EXPECT_EQ(panel->Items.At(3)->ItemPrice.Value(), 15) << "at the pack's price";
  // Too few tokens do not take a product off sale: position 2 is still selected and still counts
  // as something to trade.
  EXPECT_TRUE(panel->Items.At(2)->IsSelected.Value());
  EXPECT_TRUE(panel->HasAnyToTrade.Value());
  EXPECT_FALSE(panel->IsTokensEnough.Value());

  // Tokens equal to the price are enough.
  SignIn(Wagon(true, {{}}, {}, 15));
  panel = Panel();
  EXPECT_THAT(States(*panel), ElementsAre(TraderState::Normal));
  EXPECT_TRUE(panel->IsTokensEnough.Value());

  SignIn(Wagon(true, {Left(0)}, {}, 15));
  panel = Panel();
  EXPECT_FALSE(panel->HasAnyToTrade.Value());
}

TEST_F(PersonalTraderViewModelTest, TheCountIsKeptBetweenOneAndThePacksLeftAndPricesTheTotal) {
  SignIn(Wagon(true, {Left(3)}, {}, 40));
  auto panel = Panel();
  EXPECT_EQ(panel->MaxItemsCount.Value(), 3);
  EXPECT_EQ(panel->SelectedItemsDescription.Value(), "5");
  struct Case {
    int32_t written;
    int32_t count;
    int32_t price;
    bool enough;
  };
  // With 40 tokens, two packs cost 30 and fit while three cost 45 and do not. Counts outside 1 to
  // 3 are pulled to the nearer end: 99 becomes 3, and 0 and -4 become 1.
  for (const Case& c : {Case{2, 2, 30, true}, Case{3, 3, 45, false}, Case{0, 1, 15, true},
                        Case{99, 3, 45, false}, Case{-4, 1, 15, true}}) {
    SCOPED_TRACE(c.written);
    panel->OnChangeSelectedCount(panel->CurrentItemsCount.Value(), c.written);
    EXPECT_EQ(panel->SelectedItemsCount.Value(), c.count);
    EXPECT_EQ(panel->ItemsPrice.Value(), c.price);
    EXPECT_EQ(panel->IsTokensEnough.Value(), c.enough);
  }
  // The last case left one pack at 15 of 40 tokens, so the click is not held back by a lack of
  // tokens.
  panel->OnBuyClick();
  Frames();
  EXPECT_EQ(reveals.size(), 0u);
  EXPECT_TRUE(Sent().empty()) << "buying sends nothing";
}

TEST_F(PersonalTraderViewModelTest, ATotalPastTheIntegerRangeIsShownSaturatedAndComparedInFull) {
  // The wagon asks two billion tokens a pack of pine logs.
  auto data = std::make_shared<StaticData>(*statics->Data());
  auto& scenes = *data->UserScene;
  auto objects = *scenes.Objects;
  for (auto& row : objects) {
    if (static_cast<int32_t>(row->Id) != kWagon) continue;
    // Rows and their trader info are held by pointer, so both are copied before the price changes
    // and the earlier row keeps its own.
    row = std::make_shared<SceneObjectType>(*row);
    ASSERT_TRUE(row->TraderInfo);
    row->TraderInfo = std::make_shared<TraderTypeInfo>(*row->TraderInfo);
    for (auto& pack : row->TraderInfo->Packs) {
      if (pack.TypeId == static_cast<int32_t>(test::kPineLog)) pack.Tokens = 2000000000;
    }
  }
  scenes.Objects = objects;
  // Runs after the rows are replaced and before the data is published, so the cache is built from
  // the new price.
  scenes.Cache();
  statics->Set(data);

  struct Case {
    double tokens;
    int32_t count;
    int32_t price;
    bool enough;
  };
  // Two packs cost 4000000000, shown as 2147483647. Tokens of 3e9 exceed the shown price but not
  // the real total, so comparing with the capped number would wrongly give true; 4e9 covers the
  // total exactly.
  for (const Case& c : {Case{2e9, 1, 2000000000, true}, Case{3e9, 2, 2147483647, false},
                        Case{4e9, 2, 2147483647, true}}) {
    SCOPED_TRACE(c.tokens);
    SignIn(Wagon(true, {Left(3)}, {}, c.tokens));
    auto panel = Panel();
    panel->OnChangeSelectedCount(panel->CurrentItemsCount.Value(), c.count);
    EXPECT_EQ(panel->SelectedItemsCount.Value(), c.count);
    EXPECT_EQ(panel->ItemsPrice.Value(), c.price);
    EXPECT_EQ(panel->IsTokensEnough.Value(), c.enough) << "the whole total against the tokens";
  }
}

TEST_F(PersonalTraderViewModelTest, TheTimerFollowsTheLatestExpirationAndAnExpiredProductLeaves) {
  SignIn(Wagon(true, {Expiring(3600), Expiring(7200), {}}, {}, 100));
  auto panel = Panel();
  EXPECT_EQ(panel->TimerText.Value(), "7200s");
  EXPECT_THAT(States(*panel),
              ElementsAre(TraderState::Normal, TraderState::Normal, TraderState::Normal));

  // One second past the first pack's expiration and 3599 before the second's; the third has none.
  TickAfter(3601);
  Frames();
  EXPECT_THAT(States(*panel),
              ElementsAre(TraderState::SoldOut, TraderState::Normal, TraderState::Normal))
      << "the first leaves the sale at its time";
  EXPECT_FALSE(panel->Items.At(0)->IsSelected.Value());
  EXPECT_TRUE(panel->Items.At(1)->IsSelected.Value()) << "the selection moves to the next on sale";
}

TEST_F(PersonalTraderViewModelTest, TheTraderPanelSwitchesItsTabs) {
  SignIn();
  auto trader = std::make_shared<TraderViewModel>();
  trader->OnClanTraderTabClick();
  EXPECT_EQ(trader->SelectedTabIndex.Value(), 1);
  trader->OnTraderTabClick();
  EXPECT_EQ(trader->SelectedTabIndex.Value(), 0);
  // The general handler takes the tab as a value and must reach the same index as the dedicated
  // clan click.
  trader->OnTabButtonClick(TraderTab::Clan);
  EXPECT_EQ(trader->SelectedTabIndex.Value(), 1);
}

}  // namespace
}  // namespace game
