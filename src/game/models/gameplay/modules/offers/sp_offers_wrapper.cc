#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"

#include <algorithm>
#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/offers/trigger_offer_added_notification.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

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

SpOffersWrapperReadonly::OfferList SpOffersWrapperReadonly::Held() const {
  const auto* data = Data();
  if (!data || !data->Offers) return {};
  return *data->Offers;
}

std::shared_ptr<const OfferType> SpOffersWrapperReadonly::TypeOf(const Offer& offer) const {
  return Static ? offer.Type(*Static) : nullptr;
}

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
  for (const auto& [templateId, count] : TemplateOffersCount) {
    OfferList offers;
    if (TryGetTabLineActiveTemplateOffers(tab, subTab, line, templateId, offers)) {
      activeTemplateId = templateId;
      return offers;
    }
  }
  return std::nullopt;
}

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
  if (all.empty() || all.size() < entry->second) return false;
  all.resize(entry->second);
  offers = std::move(all);
  return true;
}

SpOffersWrapperReadonly::OfferList SpOffersWrapperReadonly::GetAllTabLineTemplateOffers(
    BankTab tab, BankSubTab subTab, int32_t line, OfferTemplateId templateId) const {
  std::vector<std::pair<int32_t, std::shared_ptr<Offer>>> weighted;
  for (const auto& offer : Held()) {
    if (!offer || !offer->IsValid() || !IsOfferInTabLine(*offer, tab, subTab, line, templateId))
      continue;
    const auto type = TypeOf(*offer);
    weighted.emplace_back(type && type->Weight ? *type->Weight : 0, offer);
  }
  std::stable_sort(weighted.begin(), weighted.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  OfferList offers;
  offers.reserve(weighted.size());
  for (auto& [weight, offer] : weighted) offers.push_back(std::move(offer));
  return offers;
}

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

std::vector<BankSubTab> SpOffersWrapperReadonly::GetSubTabs(BankTab tab) const {
  std::vector<BankSubTab> subTabs;
  for (const auto& offer : Held()) {
    if (!offer || !offer->IsValid()) continue;
    const auto type = TypeOf(*offer);
    if (!type || !type->VisibleInfo || !type->VisibleInfo->Tabs) continue;
    const auto& tabs = *type->VisibleInfo->Tabs;
    const bool inTab = std::any_of(tabs.begin(), tabs.end(),
                                   [tab](const auto& info) { return info && info->Tab == tab; });
    if (!inTab) continue;
    for (const auto& info : tabs) {
      if (info && std::find(subTabs.begin(), subTabs.end(), info->SubTab) == subTabs.end())
        subTabs.push_back(info->SubTab);
    }
  }
  return subTabs;
}

void SpOffersWrapper::SetLastUltraShownTime(std::optional<base::DateTime> value) {
  const auto& data = GameData();
  if (!data) return;
  if (!data->OffersData) data->OffersData = std::make_shared<UserOffersData>();
  data->OffersData->LastUltraShownTime = value;
}

void SpOffersWrapper::SetUltraShows(int32_t value) {
  const auto& data = GameData();
  if (!data) return;
  if (!data->OffersData) data->OffersData = std::make_shared<UserOffersData>();
  data->OffersData->UltraShows = value;
}

void SpOffersWrapper::Remove(const Offer& offer) {
  auto* data = Data();
  if (!data || !data->Offers) return;
  std::erase_if(*data->Offers,
                [&offer](const std::shared_ptr<Offer>& held) { return held.get() == &offer; });
}

void SpOffersWrapper::NotifyIfTrigger(const Offer& offer) {
  const auto type = TypeOf(offer);
  if (!type || !type->IsTrigger()) return;
  if (IGameNotificationWrapper* notifications = Model().User().Notifications()) {
    notifications->Enqueue(std::make_shared<TriggerOfferAddedNotification>(type->Id));
  }
}

}  // namespace game
