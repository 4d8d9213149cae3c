/*
 * Counts a show of the premium offer when a preliminary action's raw JSON reports one, leaving the
 * section untouched otherwise.
 */
#include "apps/local_server/offer_rules.h"

#include <exception>

#include "json/json_main.h"
#include "json/record_define.h"

namespace local_server {

namespace {

struct UltraShownRecord {
  std::optional<RawJson> UltraOfferShown;
  JSON_RECORD(UltraShownRecord, JF(UltraOfferShown, "us"));
};

}  // namespace

bool ApplyOffersPreliminaryAction(OffersSection& offers, const RawJson& action, int64_t time) {
  std::optional<UltraShownRecord> record;
  try {
    record = json::FromJsonStr<UltraShownRecord>(action.Text);
  } catch (const std::exception&) {
    return false;
  }
  // The value itself is not interpreted: anything present except null counts, so even false is a
  // show.
  if (!record || !record->UltraOfferShown || record->UltraOfferShown->Text == "null") return false;
  offers.LastUltraShownTime = time;
  ++offers.UltraShows;
  return true;
}

}  // namespace local_server

JSON_RECORD_DEFINE(local_server::OffersSection);
