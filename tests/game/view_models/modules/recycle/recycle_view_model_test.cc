/*
 * Drives the recycler panel against the smelting kiln and checks what comes out in the panel, the
 * model, the popups and the sent commands. A test prepares the kiln through the fixture's helpers,
 * calls Rebind() so that the panel takes in the change, then calls a handler and runs a frame.
 * Results are read back as slot counts, toasts, queued moves and command tags. Toasts, moves and
 * tags pile up during a test, so some checks compare against a count taken beforehand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/recycling/static_recycling_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/split_item_popup_navigation.h"
#include "game/view_models/modules/recycle/recycle_view_model.h"
#include "kiln_screen_fixture.h"
#include "support/recording_game_notifications.h"
#include "support/view_models/loaded_store.h"

namespace game {
namespace {

using test::kKilnLog;

// A pocket slot left free for the tests' own stacks.
constexpr int32_t kFreePocket = 6;

// The recycler panel bound to the kiln and the fixture's pockets panel.
class RecycleViewModelTest : public test::KilnScreenFixture {
 protected:
  // The texts go in before the base SetUp, so they are there for whatever it builds and binds.
  void SetUp() override {
    localization->texts[std::string(RecycleViewModel::WorkbenchNameWithLevel)] = "{0} L{1}";
    localization->texts[std::string(RecycleViewModel::ItemNotBreakable)] = "Cannot be recycled";
    localization->texts["object.smelting_kiln.name"] = "Smelting kiln";
    KilnScreenFixture::SetUp();
  }
  void Host() override {
    // This fills in kilnId, which Set() needs below; until then it is 0.
    FindKiln();
    recycler = std::make_shared<RecycleViewModel>();
    recycler->Set(place, kilnId, panel);
    cellBehaviour = recycler;
    recycler->Enable();
  }

  // The form binds the panel again on every change of the kiln's storage and object.
  void Rebind() {
    recycler->Set(place, kilnId, panel);
    Frame();
  }

  // The kiln offers pine logs, and the served reroll costs `crystals`.
  void OfferLogsAndPriceTheReroll(double crystals) {
    Edit([&](CompositeModel& model) {
      auto object = model.User().Scenes()->Current()->Object(kilnId);
      auto& info = object->BuildingInfo->RecyclerInfo;
      // Existing info is kept, so a run started earlier by RunInKiln() goes on and just the offers
      // change.
      if (!info) info = std::make_shared<RecyclerObjectInfo>();
      info->Offers = std::vector<int32_t>{static_cast<int32_t>(kKilnLog)};
    });
    // The published data is copied, changed and set again, so holders of the old object see no
    // change under them. emplace() discards any recycling data the copy brought along.
    auto data = std::make_shared<StaticData>(*statics->Data());
    data->Recycling.emplace();
    data->Recycling->OffersRefreshPrice = Resources::OfCrystals(crystals);
    statics->Set(data);
  }

  // The player's state normalized `seconds` later, as the normalizer does, and a frame.
  void Normalized(int64_t seconds) {
    // The step counts from the model's own time, and the clock stays where it is. The time is set
    // before the event is queued, so listeners find the new time.
    Edit([seconds](CompositeModel& model) {
      auto* normalization = model.User().Normalization();
      normalization->SetTime(normalization->Time() + base::TimeSpan::FromSeconds(seconds));
      normalization->OnNormalized.Enqueue();
    });
    Frame();
  }

  // The player's moves waiting to go with the next request.
  size_t QueuedMoves() {
    size_t count = 0;
    // The count is returned right after the edit, which relies on the callback having run by then.
    Edit([&count](CompositeModel& model) {
      count = model.User().PreliminaryActions()->Actions().size();
    });
    return count;
  }

  // The kiln's stack in its first Regular slot: its count, 0 without one.
  int32_t InKiln() {
    // Just slot 0 is read; a stack in Regular slot 1 or 2 would not be counted.
    auto guard = Read();
    const auto storage =
        guard.Model()->User().Scenes()->Current()->Inventory()->Storage(kilnStorage);
    const auto item = storage->Items().OneAt(0);
    return item ? item->Count() : 0;
  }

  // The texts of the top toasts enqueued.
  std::vector<std::string> Toasts() const {
    std::vector<std::string> texts;
    for (const auto& queued : notifications->Queued()) {
      if (const auto top = std::dynamic_pointer_cast<const TopGameNotification>(queued)) {
        texts.push_back(top->Message());
      }
    }
    return texts;
  }

  std::shared_ptr<RecycleViewModel> recycler;
};

TEST_F(RecycleViewModelTest, TheRefreshShowsTheKilnItsStackAndItsOfferSlots) {
  LayInKiln(kKilnLog, 10);
  Rebind();
  EXPECT_EQ(recycler->WorkbenchName.Value().value_or(""), "Smelting kiln L1");
  // Ten logs of a stack of 50. At 2 tokens a log they give the 20 expected of the token panel
  // below.
  EXPECT_EQ(recycler->ItemToRecycle->StackCount.Value(), "10/50");
  EXPECT_TRUE(recycler->ItemToRecycle->Interactable.Value());
  EXPECT_EQ(recycler->ItemToRecycle->Location()->StorageId(), kilnStorage);
  EXPECT_EQ(recycler->ItemToRecycle->Location()->MovingBehaviour(), recycler);
  EXPECT_TRUE(recycler->CanStartRecycle.Value());
  EXPECT_FALSE(recycler->InProgress.Value());
  EXPECT_EQ(recycler->TokenItem->TokenForRecycle.Value(), 20) << "the token panel follows";
  EXPECT_EQ(recycler->PromoItems.Count(), 2u) << "two unlocked offer slots";
  EXPECT_FALSE(recycler->ShowTimer.Value()) << "no offers yet";
  EXPECT_FALSE(panel->ShowPutAll.Value()) << "put-all is the form's";
  EXPECT_EQ(panel->PocketItems.At(0)->Location()->MovingBehaviour(), recycler);

  LayInKiln(kKilnLog, 0);
  Rebind();
  EXPECT_TRUE(recycler->ItemToRecycle->IsEmpty.Value());
  EXPECT_FALSE(recycler->CanStartRecycle.Value());
}

// The offers' countdown runs to the next UTC midnight, and the reroll's price is the crystals of
// the served refresh price, truncated.
TEST_F(RecycleViewModelTest, WithOffersTheTimerCountsToMidnightAndTheRerollIsPriced) {
  // The fraction shows the truncation: 12.9 gives a price of 12, where rounding would give 13.
  OfferLogsAndPriceTheReroll(12.9);
  const base::DateTime midnight = clock->UtcNow().Date() + base::TimeSpan::FromDays(1);
  struct Case {
    const char* name;
    base::DateTime now;
    double seconds;
  };
  // At midnight itself the timer starts a full day, 24 × 3600 = 86400, and does not show 0. Six
  // hours before, it has 6 × 3600 = 21600 left.
  const Case cases[] = {
      {"exactly at midnight", midnight, 86400},
      {"six hours before", midnight - base::TimeSpan::FromHours(6), 21600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The clock is set before the panel is bound again, so the countdown is worked out from the
    // case's time.
    clock->Set(c.now);
    Rebind();
    EXPECT_TRUE(recycler->ShowTimer.Value());
    EXPECT_DOUBLE_EQ(recycler->NextUpdateIn.Value(), c.seconds);
    EXPECT_EQ(recycler->RerollPrice.Value(), 12);
  }
}

// A drop or a double tap of a carried stack: into the kiln as much as its stack has room for,
// only of the type the kiln holds or works on, and only of a type that breaks into tokens.
TEST_F(RecycleViewModelTest, AStackGoesIntoTheKilnByTheKilnsRules) {
  // The types are taken from the fixture's own pockets, so slots 1 and 3 have to be filled there.
  const auto stone = ItemAt(At::Pockets, 1)->TypeId;
  const auto cheese = ItemAt(At::Pockets, 3)->TypeId;
  // inKiln is a count of logs, inWork the type being recycled, and moved the part of count
  // expected to leave the pocket.
  struct Case {
    const char* name;
    int32_t inKiln;
    std::optional<InventoryItemTypeId> inWork;
    InventoryItemTypeId dragged;
    int32_t count;
    int32_t moved;
    bool toast;
  };
  // With 45 of 50 in the kiln there is room for 5, so 25 of the 30 logs stay in the pocket. An
  // item in work binds the type even when the slot is empty, as the stone and log cases with 0 in
  // the kiln show.
  const Case cases[] = {
      {"30 onto an empty kiln", 0, std::nullopt, kKilnLog, 30, 30, false},
      {"30 onto a stack of 45 of 50: the room", 45, std::nullopt, kKilnLog, 30, 5, false},
      {"onto a full stack: nothing sent", 50, std::nullopt, kKilnLog, 30, 0, false},
      {"another type onto a loaded kiln", 10, std::nullopt, stone, 5, 0, false},
      {"another type than the item in work", 0, kKilnLog, stone, 5, 0, false},
      {"the type in work", 0, kKilnLog, kKilnLog, 5, 5, false},
      {"an item that breaks into no tokens", 0, std::nullopt, cheese, 2, 0, true},
  };
  // A drop names its target cell and a double tap does not; both have to follow the same rules.
  for (const bool dropped : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (dropped ? " (drop)" : " (double tap)"));
      // Both helpers run even for 0 and for no item in work, because that clears what the case
      // before left behind.
      LayInKiln(kKilnLog, c.inKiln);
      RunInKiln(c.inWork);
      Rebind();
      // A refused or partly moved stack remains in the pocket from the last case, so the slot is
      // emptied before the next one is put there.
      if (ItemAt(At::Pockets, kFreePocket)) Empty(At::Pockets, kFreePocket);
      Put(At::Pockets, kFreePocket, c.dragged, c.count);
      // The totals grow over all the passes, so each pass compares against its own start.
      const size_t toasts = Toasts().size();
      const size_t queued = QueuedMoves();
      if (dropped) {
        recycler->MoveItemTo(Dragged(At::Pockets, kFreePocket),
                             recycler->ItemToRecycle->Location());
      } else {
        recycler->MoveItem(Dragged(At::Pockets, kFreePocket));
      }
      Frame();
      EXPECT_EQ(CountAt(At::Pockets, kFreePocket), c.count - c.moved);
      // The kiln is counted for logs only. For the other types the unchanged pocket count shows
      // that nothing left.
      if (c.dragged == kKilnLog) {
        EXPECT_EQ(InKiln(), c.inKiln + c.moved);
      }
      // The toast is for an item that breaks into no tokens. Stone, refused because of its type,
      // gets none.
      EXPECT_EQ(Toasts().size() - toasts, c.toast ? 1u : 0u);
      EXPECT_EQ(QueuedMoves() - queued, c.moved > 0 ? 1u : 0u) << "a put of nothing is not sent";
      EXPECT_TRUE(errors->Reports().empty());
    }
  }
  // Calling back() on an empty vector is undefined, hence the assertion first.
  ASSERT_FALSE(Toasts().empty());
  EXPECT_EQ(Toasts().back(), "Cannot be recycled");
}

TEST_F(RecycleViewModelTest, TheKilnsStackGoesBackAndIsDividedTowardsThePockets) {
  LayInKiln(kKilnLog, 10);
  Rebind();
  if (ItemAt(At::Pockets, kFreePocket)) Empty(At::Pockets, kFreePocket);
  // The click selects the kiln's stack, because the divide button names no stack of its own.
  recycler->ItemToRecycle->OnClick(true);
  Frame();
  recycler->OnDivideClick();
  Frame();
  const auto split = OpenPopup<SplitItemPopupNavigation>();
  ASSERT_NE(split, nullptr) << "a stack of more than 2 is split in the popup";
  EXPECT_EQ(split->StorageId, kilnStorage);
  EXPECT_EQ(split->FreeContainerId, container);
  split->Close();
  Frame();

  // A double click sends the whole stack back, and the selection made above goes with it.
  recycler->ItemToRecycle->OnDoubleClick();
  Frame();
  EXPECT_EQ(InKiln(), 0);
  EXPECT_FALSE(recycler->ItemToRecycle->IsSelected.Value());
}

TEST_F(RecycleViewModelTest, ARunningKilnIsPricedForABoostThatTheAccountMustHold) {
  const test::LoadedStore store;  // the minibank opens once the store has its prices
  // With no crystals held, neither a boost nor a reroll can be paid, so each press has to end in
  // the minibank.
  Edit([](CompositeModel& model) {
    model.User().Account()->Data().Resources =
        std::make_shared<Resources>(Resources::OfCrystals(0));
  });
  LayInKiln(kKilnLog, 4);
  RunInKiln(kKilnLog);
  // This comes after the run is started and leaves its progress alone, so the kiln both works and
  // has offers.
  OfferLogsAndPriceTheReroll(12.9);
  Rebind();
  EXPECT_TRUE(recycler->InProgress.Value());
  EXPECT_FALSE(recycler->CanStartRecycle.Value());
  ASSERT_GT(recycler->BoostPrice.Value(), 0);
  EXPECT_GT(recycler->BoostAllPrice.Value(), recycler->BoostPrice.Value())
      << "all prices the waiting stack too";
  const int32_t price = recycler->BoostPrice.Value();
  // The run lasts 300 s, so 100 s are left after this. The panel is not bound again: the price has
  // to fall through the normalization event alone.
  Normalized(200);
  EXPECT_LT(recycler->BoostPrice.Value(), price) << "the tick follows the time left";

  // Taken before the first press, so the check after both popups covers the boost and the reroll
  // together.
  const size_t sent = Tags().size();
  recycler->OnBoostAllClick();
  Frame();
  const auto minibank = OpenPopup<MinibankPopupNavigation>();
  ASSERT_NE(minibank, nullptr);
  // The account holds 0, so the popup asks for the full price.
  EXPECT_EQ(minibank->Resources.Crystals, recycler->BoostAllPrice.Value());
  EXPECT_EQ(minibank->Reason, PurchaseReason::NotEnoughWorkbench(
                                  static_cast<SceneObjectTypeId>(test::kKilnType), kKilnLog));
  minibank->Close();
  Frame();

  recycler->Reroll();
  Frame();
  const auto reroll = OpenPopup<MinibankPopupNavigation>();
  ASSERT_NE(reroll, nullptr);
  EXPECT_EQ(reroll->Reason, PurchaseReason::NotEnoughForRecycleReroll());
  reroll->Close();
  Frame();
  EXPECT_EQ(Tags().size(), sent) << "nothing is sent without the crystals";

  RunInKiln(std::nullopt);
  // The price follows the time by itself, but the end of the run is picked up when the panel is
  // bound again.
  Rebind();
  EXPECT_FALSE(recycler->InProgress.Value()) << "the next refresh finds the kiln idle";
  EXPECT_EQ(recycler->BoostPrice.Value(), 0) << "an idle kiln prices no boost";
  EXPECT_EQ(recycler->BoostAllPrice.Value(), 0);
}

// Each button sends its command once while it runs.
TEST_F(RecycleViewModelTest, APressWhileItsCommandRunsSendsNothing) {
  // 500 crystals are given so that an empty account is not what holds the reroll back.
  Edit([](CompositeModel& model) {
    model.User().Account()->Data().Resources =
        std::make_shared<Resources>(Resources::OfCrystals(500));
  });
  LayInKiln(kKilnLog, 4);
  Rebind();
  EXPECT_TRUE(recycler->CanStartRecycle.Value());
  // Both presses come before a frame runs, so the second meets the first command still under way.
  // The reroll is pressed a frame later and is held back as well: one running command blocks the
  // other button too.
  recycler->OnStartRecycle();
  recycler->OnStartRecycle();
  Frame();
  recycler->Reroll();
  Frame();
  std::vector<std::string> sent;
  for (const auto& tag : Tags()) {
    // rfind with position 0 tests for the prefix, which leaves out tags of commands that are not
    // the recycler's.
    if (tag.rfind("Recycling.", 0) == 0) sent.push_back(tag);
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"Recycling.Start"}))
      << "the reroll waits for the start, which is still running";
}

}  // namespace
}  // namespace game
