/*
 * Answers which offers the bank shop shows where, and makes the few edits to the player's offer
 * list. Shop queries go through PlacementsOf, which turns the held offers and their static types
 * into a cached, sorted index; validity is then checked on the result, and the line queries narrow
 * it to the first template that can be filled. The edits write straight to the offers part and
 * need not reset the index, because each query compares it with the current list first.
 */
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/offers/trigger_offer_added_notification.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

// The pointer is borrowed from the player's record, so fetch it anew for each use and do not store
// it.
UserOffersData* SpOffersWrapperReadonly::Data() const {
  const auto& data = GameData();
  return data ? data->OffersData.get() : nullptr;
}

std::optional<base::DateTime> SpOffersWrapperReadonly::LastUltraShownTime() const {
  const auto* data = Data();
  return data ? data->LastUltraShownTime : std::nullopt;
}

int32_t SpOffersWrapperReadonly::UltraShows() const {
  const auto* data = Data();
  return data ? data->UltraShows : 0;
}

// Returns a copy of the list that shares the offers themselves, so a caller can loop over it while
// the real list is edited.
SpOffersWrapperReadonly::OfferList SpOffersWrapperReadonly::Held() const {
  const auto* data = Data();
  if (!data || !data->Offers) return {};
  return *data->Offers;
}

std::shared_ptr<const OfferType> SpOffersWrapperReadonly::TypeOf(const Offer& offer) const {
  return Static ? offer.Type(*Static) : nullptr;
}

// An index of shop places built from one state of the offers. It is handed out as const and
// replaced as a whole, never patched.
struct SpOffersWrapperReadonly::Placements {
  using LineKey = std::tuple<BankTab, BankSubTab, int32_t, OfferTemplateId>;
  // An offer whose type places it somewhere: the tabs it is placed in and the sub-tabs of its
  // placements, in their order, each once.
  struct Placed {
    std::shared_ptr<Offer> offer;
    std::vector<BankTab> tabs;
    std::vector<BankSubTab> subTabs;
  };

  // What they were read from: the held list, each record with its type, and the static data.
  const void* list = nullptr;
  // These raw pointers are only compared, never followed. The type is kept beside each one so that
  // an offer whose TypeId was changed in place is noticed too.
  std::vector<std::pair<const Offer*, OfferTypeId>> held;
  std::shared_ptr<const StaticData> statics;

  // The placed offers in the held order, and each line's offers of a template heaviest first
  // (stable in the held order).
  std::vector<Placed> placed;
  std::map<LineKey, OfferList> lines;

  // Compares position by position, so a mere reordering also counts as a change; it has to,
  // because held order breaks ties between equal weights. The size test comes first and keeps the
  // index into held within range. For a null record only the pointer is compared.
  bool ReadFrom(const std::vector<std::shared_ptr<Offer>>& offers,
                const std::shared_ptr<const StaticData>& data) const {
    if (list != &offers || statics != data || held.size() != offers.size()) return false;
    for (size_t i = 0; i < offers.size(); ++i) {
      const Offer* offer = offers[i].get();
      if (held[i].first != offer || (offer && held[i].second != offer->TypeId)) return false;
    }
    return true;
  }
};

// The result is shared, so a caller can go on reading its index after the lock is released, even
// if another query replaces the cached one meanwhile.
std::shared_ptr<const SpOffersWrapperReadonly::Placements> SpOffersWrapperReadonly::PlacementsOf()
    const {
  const auto* data = Data();
  if (!data || !data->Offers) return nullptr;
  const auto& offers = *data->Offers;
  // Without a static data service this is null and no type is found; the resulting empty index is
  // cached like any other until something changes.
  std::shared_ptr<const StaticData> statics = Static ? Static->Data() : nullptr;
  // Held over both the check and the rebuild, so concurrent queries neither build the index twice
  // nor see it half done.
  const std::lock_guard lock(_placementsMutex);
  if (_placements && _placements->ReadFrom(offers, statics)) return _placements;

  auto built = std::make_shared<Placements>();
  built->list = &offers;
  built->statics = std::move(statics);
  built->held.reserve(offers.size());
  std::map<Placements::LineKey, std::vector<std::pair<int32_t, std::shared_ptr<Offer>>>> weighted;
  for (const auto& offer : offers) {
    // Null records are noted as well, with a filler type, so that positions and size keep matching
    // the list in ReadFrom.
    built->held.emplace_back(offer.get(), offer ? offer->TypeId : OfferTypeId{});
    if (!offer) continue;
    const auto type = TypeOf(*offer);
    if (!type || !type->VisibleInfo || !type->VisibleInfo->Tabs) continue;
    Placements::Placed placed{offer, {}, {}};
    std::vector<Placements::LineKey> keys;
    for (const auto& info : *type->VisibleInfo->Tabs) {
      if (!info) continue;
      if (std::find(placed.tabs.begin(), placed.tabs.end(), info->Tab) == placed.tabs.end())
        placed.tabs.push_back(info->Tab);
      if (std::find(placed.subTabs.begin(), placed.subTabs.end(), info->SubTab) ==
          placed.subTabs.end())
        placed.subTabs.push_back(info->SubTab);
      const Placements::LineKey key{info->Tab, info->SubTab, info->Line, info->TemplateId};
      // One offer takes a given slot once even if its type lists that slot twice. Otherwise a
      // single offer could fill both places of a Regular line.
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
      keys.push_back(key);
      // The weight is stored with the offer so that sorting needs no further type lookups.
      weighted[key].emplace_back(type->Weight ? *type->Weight : 0, offer);
    }
    built->placed.push_back(std::move(placed));
  }
  for (auto& [key, line] : weighted) {
    // Weights 5, 9, 5 for offers A, B, C give B, A, C. The comparison must stay strict, as the
    // sort requires, and the sort stable, to keep A before C.
    std::stable_sort(line.begin(), line.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    OfferList& sorted = built->lines[key];
    sorted.reserve(line.size());
    for (auto& [weight, offer] : line) sorted.push_back(std::move(offer));
  }
  _placements = std::move(built);
  return _placements;
}

// Takes the first match in held order if several offers share the type.
std::shared_ptr<Offer> SpOffersWrapperReadonly::One(OfferTypeId typeId) const {
  for (const auto& offer : Held()) {
    if (offer && offer->TypeId == typeId) return offer;
  }
  return nullptr;
}

std::shared_ptr<Offer> SpOffersWrapperReadonly::Required(OfferTypeId typeId) const {
  auto offer = One(typeId);
  if (!offer) {
    throw core::LogicException(0, "Offer of type '" + ToString(typeId) + "' was not found.");
  }
  return offer;
}

SpOffersWrapperReadonly::OfferList SpOffersWrapperReadonly::GetTabActiveOffers(
    BankTab tab, BankSubTab subTab) const {
  OfferList active;
  for (const int32_t line : {0, 1}) {
    OfferTemplateId templateId = OfferTemplateId::None;
    const auto offers = GetTabLineOffers(tab, subTab, line, templateId);
    if (!offers) continue;
    for (const auto& offer : *offers) {
      if (std::find(active.begin(), active.end(), offer) == active.end()) active.push_back(offer);
    }
  }
  return active;
}

std::optional<SpOffersWrapperReadonly::OfferList> SpOffersWrapperReadonly::GetTabLineOffers(
    BankTab tab, BankSubTab subTab, int32_t line, OfferTemplateId& activeTemplateId) const {
  activeTemplateId = OfferTemplateId::None;
  const auto* data = Data();
  if (!data || !data->Offers) return std::nullopt;
  // The order of TemplateOffersCount is the priority. With no Featured offer, one Regular and
  // three Small, Regular falls short of its 2 and the line shows the three Small ones.
  for (const auto& [templateId, count] : TemplateOffersCount) {
    OfferList offers;
    if (TryGetTabLineActiveTemplateOffers(tab, subTab, line, templateId, offers)) {
      activeTemplateId = templateId;
      return offers;
    }
  }
  return std::nullopt;
}

// Clears the output first, so it is empty on each failure. A template without an entry in the
// table, such as None, fails at once.
bool SpOffersWrapperReadonly::TryGetTabLineActiveTemplateOffers(BankTab tab, BankSubTab subTab,
                                                                int32_t line,
                                                                OfferTemplateId templateId,
                                                                OfferList& offers) const {
  offers.clear();
  const auto entry =
      std::find_if(TemplateOffersCount.begin(), TemplateOffersCount.end(),
                   [templateId](const auto& candidate) { return candidate.first == templateId; });
  if (entry == TemplateOffersCount.end()) return false;
  OfferList all = GetAllTabLineTemplateOffers(tab, subTab, line, templateId);
  // All or nothing: one valid offer for a Regular line fails, while five are cut to the two
  // heaviest.
  if (all.empty() || all.size() < entry->second) return false;
  all.resize(entry->second);
  offers = std::move(all);
  return true;
}

SpOffersWrapperReadonly::OfferList SpOffersWrapperReadonly::GetAllTabLineTemplateOffers(
    BankTab tab, BankSubTab subTab, int32_t line, OfferTemplateId templateId) const {
  OfferList offers;
  const auto placements = PlacementsOf();
  if (!placements) return offers;
  const auto found = placements->lines.find({tab, subTab, line, templateId});
  if (found == placements->lines.end()) return offers;
  for (const auto& offer : found->second) {
    // No null test is needed, since null records never enter the index. Filtering keeps the weight
    // order.
    if (offer->IsValid()) offers.push_back(offer);
  }
  return offers;
}

// Reads the type directly and not the index, so it works for an offer the player doesn't hold and
// ignores validity.
bool SpOffersWrapperReadonly::IsOfferInTabLine(const Offer& offer, BankTab tab, BankSubTab subTab,
                                               int32_t line, OfferTemplateId templateId) const {
  const auto type = TypeOf(offer);
  if (!type || !type->VisibleInfo || !type->VisibleInfo->Tabs) return false;
  const auto& tabs = *type->VisibleInfo->Tabs;
  return std::any_of(tabs.begin(), tabs.end(), [&](const std::shared_ptr<BankTabInfo>& info) {
    return info && info->Tab == tab && info->SubTab == subTab && info->Line == line &&
           info->TemplateId == templateId;
  });
}

// An offer placed under Best/Bestsellers and Equipment/EquipArmor contributes both sub-tabs when
// either tab is asked for.
std::vector<BankSubTab> SpOffersWrapperReadonly::GetSubTabs(BankTab tab) const {
  std::vector<BankSubTab> subTabs;
  const auto placements = PlacementsOf();
  if (!placements) return subTabs;
  for (const auto& placed : placements->placed) {
    if (!placed.offer->IsValid()) continue;
    if (std::find(placed.tabs.begin(), placed.tabs.end(), tab) == placed.tabs.end()) continue;
    for (const BankSubTab subTab : placed.subTabs) {
      if (std::find(subTabs.begin(), subTabs.end(), subTab) == subTabs.end())
        subTabs.push_back(subTab);
    }
  }
  return subTabs;
}

// Does nothing without game data. An empty value clears the time, though the part is still created
// if absent.
void SpOffersWrapper::SetLastUltraShownTime(std::optional<base::DateTime> value) {
  const auto& data = GameData();
  if (!data) return;
  if (!data->OffersData) data->OffersData = std::make_shared<UserOffersData>();
  data->OffersData->LastUltraShownTime = value;
}

// Stores the value as given; the caller does the counting.
void SpOffersWrapper::SetUltraShows(int32_t value) {
  const auto& data = GameData();
  if (!data) return;
  if (!data->OffersData) data->OffersData = std::make_shared<UserOffersData>();
  data->OffersData->UltraShows = value;
}

// Matches by address, so another offer of the same type stays. The list may have been the last
// owner, so don't use the reference afterwards without holding a share of the offer.
void SpOffersWrapper::Remove(const Offer& offer) {
  auto* data = Data();
  if (!data || !data->Offers) return;
  std::erase_if(*data->Offers,
                [&offer](const std::shared_ptr<Offer>& held) { return held.get() == &offer; });
}

void SpOffersWrapper::NotifyIfTrigger(const Offer& offer) {
  const auto type = TypeOf(offer);
  if (!type || !type->IsTrigger()) return;
  // Without a notification queue the notice is dropped silently.
  if (IGameNotificationWrapper* notifications = Model().User().Notifications()) {
    notifications->Enqueue(std::make_shared<TriggerOfferAddedNotification>(type->Id));
  }
}

}  // namespace game
