/*
 * Keeps the list of lost items inside the raid part of the player's data and sells them back.
 * Lookups walk that list through All(), which gives an empty list when any level above it is
 * missing. Add appends an entry, and Redeem takes count from an entry, removes it at zero, then
 * moves currency and goods through the account and bank wrappers. The changes return undo states,
 * which Redeem gathers into one. EnsureCanRedeem holds the count and funds checks, which Redeem
 * does not repeat, so run it first.
 */
#include "game/models/gameplay/modules/raids/sp_stolen_items_wrapper.h"

#include <algorithm>
#include <limits>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/raids/raid_list_edits.h"
#include "game/models/gameplay/modules/raids/static_raids_data.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "logging/log_manager.h"

namespace game {

namespace {

// All() returns a reference, so the empty case needs a vector that outlives the call; this one is
// built on first use and shared.
const std::vector<std::shared_ptr<StolenItemInfo>>& NoStolenItems() {
  static const std::vector<std::shared_ptr<StolenItemInfo>> none;
  return none;
}

logging::ILog& StolenItemsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SpStolenItemsWrapper");
  return log;
}

}  // namespace

const IStaticDataService& SpStolenItemsWrapper::StaticService() const {
  const auto service = Static.Get();
  if (!service) throw base::InvalidOperationException("The stolen items need the static data.");
  return *service;
}

// The reference points into the record's own list, so do not loop over it while Add or Remove
// edits that list.
const std::vector<std::shared_ptr<StolenItemInfo>>& SpStolenItemsWrapper::All() const {
  const auto& record = GameData();
  if (!record || !record->RaidsData || !record->RaidsData->StolenItems ||
      !record->RaidsData->StolenItems->All) {
    return NoStolenItems();
  }
  return *record->RaidsData->StolenItems->All;
}

// Null entries are skipped. The result shares ownership, so it stays usable after the entry has
// left the list, which Redeem relies on.
std::shared_ptr<StolenItemInfo> SpStolenItemsWrapper::One(int32_t id) const {
  for (const auto& item : All()) {
    if (item && item->Id == id) return item;
  }
  return nullptr;
}

// Several entries can have the same type, because Add appends a new one for each loss instead of
// raising an existing count. Use the id to reach a particular entry.
std::shared_ptr<StolenItemInfo> SpStolenItemsWrapper::One(InventoryItemTypeId typeId) const {
  for (const auto& item : All()) {
    if (item && item->TypeId == typeId) return item;
  }
  return nullptr;
}

std::shared_ptr<StolenItemInfo> SpStolenItemsWrapper::Required(int32_t id) const {
  if (auto item = One(id)) return item;
  throw core::LogicException("Couldn't find stolen item with [ {0} ] id.", id);
}

std::shared_ptr<StolenItemInfo> SpStolenItemsWrapper::Required(InventoryItemTypeId typeId) const {
  if (auto item = One(typeId)) return item;
  throw core::LogicException("Couldn't find stolen item with [ {0} ] type id.", ToString(typeId));
}

// The product is taken in double so that it cannot overflow an integer. At 1,000,000 for one item,
// a count of 3,000 makes 3,000,000,000, which is cut to 2,147,483,647. The check and the payment
// both use this method, so they agree on the amount.
double SpStolenItemsWrapper::PriceOf(const StolenItemInfo& item, int32_t count) const {
  const double price =
      static_cast<double>(count) * static_cast<double>(item.SoftCurrencyPrice(StaticService()));
  return std::clamp(price, static_cast<double>(std::numeric_limits<int32_t>::min()),
                    static_cast<double>(std::numeric_limits<int32_t>::max()));
}

void SpStolenItemsWrapper::EnsureCanRedeem(int32_t id, int32_t count) const {
  const auto item = Required(id);
  // With Count at 5, counts 1 to 5 pass, while 0, -1 and 6 throw. This comes before the price, so
  // the account is never asked about a zero or negative amount of items.
  if (count <= 0 || count > item->Count) {
    throw core::LogicException(
        "Couldn't redeem [ {0} ] stolen item: asked [ {1} ] but there are only [ {2} ].", id, count,
        item->Count);
  }
  const ISpAccountWrapperReadonly* account = Model().User().Account();
  if (!account) throw base::InvalidOperationException("The player's model has no account.");
  account->EnsureHasEnough(Resources::OfSoftCurrency(PriceOf(*item, count)));
}

UndoStatePtr<IGameplayModel> SpStolenItemsWrapper::Add(const InventoryItem& item, int32_t count) {
  const IStaticDataService& service = StaticService();
  const auto type = RequiredType(item.TypeId, service);
  // Tested before the record, so a chest returns an empty undo without the warning below.
  if (type->IsPvpChest()) return UndoState::EmptyGameplay();
  const auto& record = GameData();
  if (!record || !record->RaidsData) {
    StolenItemsLog().Warn(
        base::Format("Lost [ {0} ] x{1} is not recorded: the player's data has no raid part.",
                     item.TypeId, count));
    return UndoState::EmptyGameplay();
  }
  const std::shared_ptr<UserRaidsData> raids = record->RaidsData;
  // The first loss creates the container. It stays in place on undo, since the returned state
  // covers only the appended entry.
  if (!raids->StolenItems) raids->StolenItems = std::make_shared<RaidStolenItems>();
  const std::shared_ptr<RaidStolenItems> stolen = raids->StolenItems;
  const auto& staticData = service.Data();
  // Without a raids section in the static data the entry gets a default-constructed span instead
  // of failing.
  const base::TimeSpan keep =
      staticData && staticData->Raids ? staticData->Raids->StolenItemsExpireTime : base::TimeSpan();

  auto entry = std::make_shared<StolenItemInfo>();
  // The entry takes the current value and the counter moves on: with NextId at 4 the entry gets 4
  // and the next loss gets 5.
  entry->Id = stolen->NextId++;
  entry->TypeId = item.TypeId;
  entry->Count = count;
  // Falls back to the system clock when no time service is set.
  entry->WillBeExpiredAt = (Time ? Time->UtcNow() : base::DateTime::UtcNow()) + keep;
  // An item that reports no durability percent leaves the coefficient at its default.
  if (const auto percent = item.DurabilityPercent(*type))
    entry->DurabilityCoefficient = *percent / 100;
  return raid_lists::Append(stolen, &RaidStolenItems::All, entry);
}

UndoStatePtr<IGameplayModel> SpStolenItemsWrapper::Remove(
    const std::shared_ptr<StolenItemInfo>& item) {
  const auto& record = GameData();
  if (!record || !record->RaidsData || !record->RaidsData->StolenItems) {
    return UndoState::EmptyGameplay();
  }
  return raid_lists::Remove(record->RaidsData->StolenItems, &RaidStolenItems::All, item);
}

// Lookup, price, wrappers and bank good are all resolved before the first change, so a throw from
// any of them leaves the entry untouched.
UndoStatePtr<IGameplayModel> SpStolenItemsWrapper::Redeem(int32_t id, int32_t count) {
  const auto item = Required(id);
  const double price = PriceOf(*item, count);
  SpUserWrapper& user = Model().User();
  SpAccountWrapper* account = user.Account();
  SpBankStorageWrapper* bank = user.BankStorage();
  if (!account || !bank) {
    throw base::InvalidOperationException("Redeeming needs the player's account and bank.");
  }
  const BankItemTypeId good = AsBank(item->TypeId, StaticService());

  // The state captures this, so the wrapper must outlive the undo it returns.
  UndoStatePtr<IGameplayModel> undo = UndoState::Gameplay([this] { OnChanged.Enqueue(); });
  const int32_t was = item->Count;
  item->Count = std::max(0, was - count);
  // Restores the saved value instead of adding count back, because the fall stops at zero. The
  // captured pointer also keeps the entry alive once it is off the list.
  UndoState::SaveTo(UndoState::Gameplay([item, was] { item->Count = was; }), undo);
  // Taking 2 of 5 leaves an entry with 3; taking all 5 removes it, and that removal joins the same
  // undo.
  if (item->Count == 0) UndoState::SaveTo(Remove(item), undo);
  UndoState::SaveTo(account->Subtract(Resources::OfSoftCurrency(price)), undo);
  UndoState::SaveTo(bank->Add(good, count, item->DurabilityCoefficient), undo);
  // Queued after the entry, the currency and the bank have all been changed.
  OnChanged.Enqueue();
  return undo;
}

}  // namespace game
