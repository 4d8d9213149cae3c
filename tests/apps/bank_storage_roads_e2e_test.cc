// The bank's storage tab in the assembled client signed in to the stand-in, pressed as the player
// would: a stored good claimed into the pockets, a reward chest opened, a retention offer's open
// day taken and a purchased gacha offer opened. Each press is refused once by the stand-in first:
// the tab shows what it showed, the client's model and the stand-in's kept player are as they
// were and one error popup opens; the press after it is done and its popup shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/app/app.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/bank/bank_form_view_model.h"
#include "game/view_models/modules/bank/bank_storage_view_model.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/views/modules/bank/bank_form.h"
#include "game/views/modules/bank/purchased_gacha_offer_popup.h"
#include "game/views/modules/bank/storage_view.h"
#include "support/bank_roads_fixture.h"

namespace game::test {
namespace {

class BankStorageRoadsE2eTest : public BankRoadsFixture {
 protected:
  // The bank opened at its storage, as the HUD's bank button opens it; the tab's view model once
  // its view shows.
  BankStorageViewModel* OpenStorage() {
    auto navigation =
        std::make_shared<BankFormNavigation>(BankTab::Storage, BankSubTab::Bestsellers);
    navigation->With(PurchaseReason::BankClicked(BankButtonClickFrom::Location));
    form = Opened<BankForm, BankFormViewModel>(navigation, "BankForm");
    if (!form.second) return nullptr;
    BankStorageViewModel* storage = nullptr;
    run.RunFramesUntil([&] {
      const auto view = form.first->GetComponentInChildren<StorageView>(true);
      if (view && view->Owner().ActiveInHierarchy() && view->DataContext()) {
        storage = dynamic_cast<BankStorageViewModel*>(view->DataContext()->ViewModel());
      }
      return storage != nullptr && storage->Items.Count() + storage->RewardChests.Count() +
                                           storage->PurchasedGachaOffers.Count() +
                                           storage->PurchasedRetentionOffers.Count() >
                                       0;
    });
    EXPECT_NE(storage, nullptr) << "the storage tab shows";
    return storage;
  }

  // What the storage tab shows: each list's rows with their names and counts or states.
  static std::string Shown(const BankStorageViewModel& storage) {
    std::string shown = "goods:";
    for (int32_t i = 0; i < storage.Items.Count(); ++i) {
      const auto row = storage.Items.At(i);
      shown += " " + row->Name.Value().value_or("") + "x" + std::to_string(row->Count.Value());
    }
    shown += "; chests:";
    for (int32_t i = 0; i < storage.RewardChests.Count(); ++i) {
      shown += " " + storage.RewardChests.At(i)->Name.Value().value_or("");
    }
    shown += "; gacha:";
    for (int32_t i = 0; i < storage.PurchasedGachaOffers.Count(); ++i) {
      shown += " " + storage.PurchasedGachaOffers.At(i)->Name.Value().value_or("");
    }
    shown += "; retention:";
    for (int32_t i = 0; i < storage.PurchasedRetentionOffers.Count(); ++i) {
      const auto offer = storage.PurchasedRetentionOffers.At(i);
      shown += " " + offer->Name.Value().value_or("") + "[";
      for (int32_t d = 0; d < offer->Days.Count(); ++d) {
        const auto day = offer->Days.At(d);
        shown += day->IsTaken.Value() ? "t" : day->IsAvailable.Value() ? "a" : "c";
      }
      shown += "]";
    }
    return shown;
  }

  // The first stored good that goes to the pockets as a stack; 0 when the bank holds none.
  int32_t StackableGood() {
    int32_t id = 0;
    auto statics = core::App::Get<IStaticDataService>();
    run.ReadPlayer([&](const SpUserWrapper& user) {
      for (const auto& item : user.BankStorage()->Items()) {
        if (id != 0 || !item || item->Count < 1) continue;
        const auto type = item->Type(*statics);
        const auto inventory = type ? type->InventoryRepresentation(*statics) : nullptr;
        if (inventory && inventory->StorableInfo && inventory->StorableInfo->MaxStackSize > 1) {
          id = item->Id;
        }
      }
    });
    return id;
  }

  std::pair<std::shared_ptr<platform::engine::GameObject>, BankFormViewModel*> form;
};

TEST_F(BankStorageRoadsE2eTest, AStoredGoodIsClaimedIntoThePockets) {
  BankStorageViewModel* storage = OpenStorage();
  ASSERT_NE(storage, nullptr);
  const int32_t good = StackableGood();
  ASSERT_NE(good, 0);
  const auto row = [&]() -> std::shared_ptr<BankItemViewModel> {
    for (int32_t i = 0; i < storage->Items.Count(); ++i) {
      auto item = storage->Items.At(i);
      if (item->EntryId() == good) return item;
    }
    return nullptr;
  };
  RefusedOnceThenDone(
      "MoveBankItemToInventory", [&] { return Shown(*storage); },
      [&] { return row() != nullptr && !row()->IsClaiming(); }, [&] { row()->Claim(); });
  EXPECT_EQ(row(), nullptr) << "the claimed good leaves the tab";
}

TEST_F(BankStorageRoadsE2eTest, ARewardChestIsOpenedAndItsRewardShows) {
  BankStorageViewModel* storage = OpenStorage();
  ASSERT_NE(storage, nullptr);
  ASSERT_GT(storage->RewardChests.Count(), 0) << Shown(*storage);
  const int32_t chests = storage->RewardChests.Count();
  RefusedOnceThenDone(
      "RewardChest.Open", [&] { return Shown(*storage); },
      [&] { return storage->RewardChests.Count() == chests; },
      [&] { storage->RewardChests.At(0)->Open(); });
  EXPECT_EQ(storage->RewardChests.Count(), chests - 1);
  EXPECT_TRUE(PopupShows("RewardPopup")) << "popups: " << Popups().size();
  EXPECT_TRUE(ClosePopup("RewardPopup"));
}

TEST_F(BankStorageRoadsE2eTest, ARetentionOffersOpenDayIsTakenAndAClosedOneDescribed) {
  BankStorageViewModel* storage = OpenStorage();
  ASSERT_NE(storage, nullptr);
  ASSERT_GT(storage->PurchasedRetentionOffers.Count(), 0) << Shown(*storage);
  // The first day of an offer that is open (or closed), not taken.
  const auto firstDay = [&](bool open) -> std::shared_ptr<RetentionDayProgressViewModel> {
    for (int32_t i = 0; i < storage->PurchasedRetentionOffers.Count(); ++i) {
      const auto offer = storage->PurchasedRetentionOffers.At(i);
      for (int32_t d = 0; d < offer->Days.Count(); ++d) {
        auto day = offer->Days.At(d);
        if (day->IsAvailable.Value() == open && !day->IsTaken.Value()) return day;
      }
    }
    return nullptr;
  };
  const auto day = firstDay(true);
  ASSERT_NE(day, nullptr) << Shown(*storage);
  RefusedOnceThenDone(
      "Bank.TakeProgressivePrize", [&] { return Shown(*storage); }, [&] { return true; },
      [&] { day->OnClick(); });
  EXPECT_TRUE(day->IsTaken.Value());
  EXPECT_TRUE(PopupShows("RetentionOfferDayTakenPopup")) << "popups: " << Popups().size();
  EXPECT_TRUE(ClosePopup("RetentionOfferDayTakenPopup"));

  // A closed day is described in its popup, and nothing is sent.
  const auto closed = firstDay(false);
  ASSERT_NE(closed, nullptr) << Shown(*storage);
  const size_t takes = run.game.Requests("Bank.TakeProgressivePrize").size();
  closed->OnClick();
  EXPECT_TRUE(PopupShows("RetentionOfferDayPopup"));
  EXPECT_TRUE(ClosePopup("RetentionOfferDayPopup"));
  EXPECT_EQ(run.game.Requests("Bank.TakeProgressivePrize").size(), takes);
}

// The row opens the offer's popup, whose own Open runs the opening: refused, the popup stays
// with the offer; done, it closes and the reward popup shows.
TEST_F(BankStorageRoadsE2eTest, APurchasedGachaOfferIsOpenedFromItsPopup) {
  BankStorageViewModel* storage = OpenStorage();
  ASSERT_NE(storage, nullptr);
  ASSERT_GT(storage->PurchasedGachaOffers.Count(), 0) << Shown(*storage);
  const int32_t offers = storage->PurchasedGachaOffers.Count();
  storage->PurchasedGachaOffers.At(0)->OpenPopup();
  const auto object = SignedInWindowsFixture::Shown("PurchasedGachaOfferPopup");
  ASSERT_NE(object, nullptr);
  auto* popup = ViewModelOf<PurchasedGachaOfferPopup, PurchasedGachaOfferPopupViewModel>(*object);
  ASSERT_NE(popup, nullptr);
  const auto shown = [&] {
    return Shown(*storage) + (object->ActiveSelf() ? "; popup " : "; no popup") +
           popup->Offer->Name.Value().value_or("");
  };
  RefusedOnceThenDone(
      "OpenPurchasedOffer", shown,
      [&] { return storage->PurchasedGachaOffers.Count() == offers && object->ActiveSelf(); },
      [&] { popup->Offer->Open(); });
  EXPECT_EQ(storage->PurchasedGachaOffers.Count(), offers - 1);
  EXPECT_TRUE(run.RunFramesUntil([&] { return !object->ActiveSelf(); }))
      << "the offer's popup closes itself";
  EXPECT_TRUE(PopupShows("RewardPopup")) << "popups: " << Popups().size();
  EXPECT_TRUE(ClosePopup("RewardPopup"));
}

}  // namespace
}  // namespace game::test
