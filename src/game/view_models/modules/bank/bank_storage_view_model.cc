/*
 * Fills the bank storage lists of purchased offers, goods and chests from the user's bank and the
 * selected filter. Refresh works under one guard, sets the four lists in turn and derives IsEmpty
 * from their counts at the end. A list that the filter hides, or that has no data behind it, is
 * set to empty instead of keeping its earlier rows. A filter change marks the view model dirty,
 * and Subscribe enables the bank's change signal.
 */
#include "game/view_models/modules/bank/bank_storage_view_model.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/format.h"
#include "core/models/guards/model_ref.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/bank/bank_item_settable_data_extensions.h"
#include "logging/log_manager.h"
#include "platform/text/culture_compare.h"

namespace game {
namespace {

logging::ILog& StorageLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("BankStorageViewModel");
  return log;
}

// A missing text gives an empty string, which SortByName treats as unnamed.
std::string LocalizedName(core::ILocalization& localization, const LocalizedText* text) {
  const auto key = LocalizedText::ToText(text);
  return key ? localization.Localize(*key) : std::string();
}

// By name in the default culture's order; equal names keep their order, unnamed ones last.
template <class T>
void SortByName(std::vector<std::pair<std::string, T>>& named) {
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
    // Tested before the culture comparison so that an empty name does not sort by its text: "",
    // "Bow", "Axe" become "Axe", "Bow", "".
    if (a.first.empty() != b.first.empty()) return !a.first.empty();
    return platform::text::CompareDefaultCulture(a.first, b.first) < 0;
  });
}

}  // namespace

BankStorageViewModel::BankStorageViewModel() {
  // The callback holds a raw this, so the filter bar must not report a selection after this view
  // model is gone.
  Filter->SetSelectionChangedCallback([this] {
    OnFilterChanged.Push();
    MarkAsDirty();
  });
}

void BankStorageViewModel::OnEnabled() {
  RootGameplayRefreshableViewModel::OnEnabled();
  // Reset selects All again, which runs the constructor's callback and so marks this view model
  // dirty.
  Filter->Reset();
}

void BankStorageViewModel::OnDisabled() {
  RootGameplayRefreshableViewModel::OnDisabled();
  Filter->Reset();
}

void BankStorageViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                     core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const auto* bank = model.User().BankStorage()) subscriber.Enable(bank->OnChanged);
}

void BankStorageViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* bank = model.HasUser() ? model.User().BankStorage() : nullptr;
  // Null when the user, the bank or its data is missing. The offers and chests below depend on
  // this pointer, the goods on bank alone.
  const auto* data = bank != nullptr ? bank->Bank() : nullptr;

  // The purchased offers of the kinds, by their type's name.
  const auto offersOf = [&](auto accepts) {
    std::vector<std::pair<std::string, core::ModelRef<PurchasedOffer>>> named;
    if (!Filter->ShowPurchasedOffers() || data == nullptr || !data->PurchasedOffers) return named;
    for (const auto& offer : *data->PurchasedOffers) {
      if (!offer || !accepts(offer->RewardType)) continue;
      const auto type = offer->Type(*_staticData);
      // An offer without a type or visible info is still listed; its empty name puts it last.
      named.emplace_back(type && type->VisibleInfo
                             ? LocalizedName(*_localization, type->VisibleInfo->Name.get())
                             : std::string(),
                         core::ModelRef<PurchasedOffer>(guard, offer));
    }
    SortByName(named);
    return named;
  };

  std::vector<core::ModelRef<PurchasedOffer>> retention;
  // The loop keeps the returned vector alive until it ends, so the references can be moved out;
  // the names served only for sorting.
  for (auto& [name, ref] :
       offersOf([](OfferRewardType kind) { return kind == OfferRewardType::Progressive; })) {
    retention.push_back(std::move(ref));
  }
  core::CollectionSetterExtensions::Set(PurchasedRetentionOffers, guard, retention);

  std::vector<PurchasedGachaOfferViewModel::SettableData> gacha;
  for (auto& [name, ref] : offersOf([](OfferRewardType kind) {
         return kind == OfferRewardType::Gacha || kind == OfferRewardType::Gacha1;
       })) {
    gacha.push_back({std::move(ref), false, nullptr});
  }
  core::CollectionSetterExtensions::Set(PurchasedGachaOffers, guard, gacha);

  std::vector<BankItemViewModel::SettableData> items;
  if (bank != nullptr) {
    // The predicate may point into the selected filter, so it is fetched anew for each refresh and
    // dropped with this block. Filtering keeps the order by kind and name that the rows were built
    // in.
    const auto accepts = Filter->GetBankItemDataFilter();
    for (const auto& row :
         BankItemSettableDataExtensions::AsSettableData(bank->Items(), *_staticData, false)) {
      if (accepts(row)) items.push_back(row);
    }
  }
  core::CollectionSetterExtensions::Set(Items, items);

  std::vector<std::pair<std::string, RewardChestViewModel::SettableData>> chests;
  if (Filter->ShowRewardChest() && data != nullptr && data->Chests) {
    const auto statics = _staticData->Data();
    for (const auto& chest : *data->Chests) {
      if (!chest) continue;
      const auto type = statics && statics->UserRewardChests
                            ? statics->UserRewardChests->Find(chest->TypeId)
                            : nullptr;
      // A chest the static data lacks is still listed and opened: the server knows it.
      if (!type) {
        StorageLog().Warn(
            base::Format("Unknown reward chest type {0}", static_cast<int32_t>(chest->TypeId)));
      }
      // The name is used twice, as the sort key and inside the row. An unknown chest has an empty
      // one and lands after the named chests.
      std::string name = type ? LocalizedName(*_localization, type->Name.get()) : std::string();
      chests.emplace_back(name,
                          RewardChestViewModel::SettableData{chest->Id, type, name, false, false});
    }
    SortByName(chests);
  }
  std::vector<RewardChestViewModel::SettableData> chestRows;
  chestRows.reserve(chests.size());
  for (auto& [name, row] : chests) chestRows.push_back(std::move(row));
  core::CollectionSetterExtensions::Set(RewardChests, guard, chestRows);

  // Counts what passed the filter, not what the bank holds: a bank with two chests and nothing
  // else is empty under Equipment and not under Items. It has to follow all four setters.
  IsEmpty.Set(PurchasedRetentionOffers.Count() + PurchasedGachaOffers.Count() + Items.Count() +
                  RewardChests.Count() ==
              0);
}

}  // namespace game
