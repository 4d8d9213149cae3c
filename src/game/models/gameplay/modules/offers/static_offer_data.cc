/*
 * Looks up rows of the offers section by linear search, where the first match wins and a missing
 * list or row gives null. It also holds the JSON definitions of the two records that the header
 * only declares.
 */
#include "game/models/gameplay/modules/offers/static_offer_data.h"

#include <string>
#include <type_traits>

#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

namespace game {

// Names and values share an index in the table. SomeHay gives "SomeHay", while the unlisted value
// 61 gives "61".
std::string ToString(OfferTypeId id) {
  constexpr auto table = json_enum_table(static_cast<OfferTypeId*>(nullptr));
  for (size_t i = 0; i < table.values.size(); ++i) {
    if (table.values[i] == id) return std::string(table.names[i]);
  }
  return std::to_string(static_cast<std::underlying_type_t<OfferTypeId>>(id));
}

// Needs an exact match: with infos for counts 0 and 1, asking for 2 gives null.
std::shared_ptr<OfferPrice> OfferType::Price(int32_t purchaseCount) const {
  if (!PriceInfos) return nullptr;
  for (const auto& info : *PriceInfos) {
    if (info && info->PurchaseCount == purchaseCount) return info->Price;
  }
  return nullptr;
}

std::shared_ptr<const OfferType> StaticOfferData::One(OfferTypeId id) const {
  if (!All) return nullptr;
  for (const auto& type : *All) {
    if (type && type->Id == id) return type;
  }
  return nullptr;
}

std::shared_ptr<const DefaultPayment> StaticOfferData::Payment(int32_t priceId) const {
  if (!Payments) return nullptr;
  for (const auto& payment : *Payments) {
    if (payment && payment->PriceId == priceId) return payment;
  }
  return nullptr;
}

// The result shares ownership of the row, so it outlives the local data pointer.
std::shared_ptr<const OfferType> AsType(OfferTypeId id, const IStaticDataService& service) {
  const auto data = service.Data();
  if (!data || !data->Offers) return nullptr;
  return data->Offers->One(id);
}

}  // namespace game

JSON_RECORD_DEFINE(game::OfferType);

JSON_RECORD_DEFINE(game::StaticOfferData);
