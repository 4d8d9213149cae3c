/*
 * Parses JSON text into a newly allocated StaticData on each call, either from the local server's
 * own text or from the caller's, so callers share no record.
 */
#include "support/served_static_data.h"

#include <memory>
#include <string_view>

#include "apps/local_server/static_set.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"

namespace game::test {

std::shared_ptr<StaticData> ServedStaticData() {
  return std::make_shared<StaticData>(
      *json::FromJsonStr<StaticData>(local_server::StaticDataText()));
}

std::shared_ptr<StaticData> ReadStaticData(std::string_view json) {
  return std::make_shared<StaticData>(*json::FromJsonStr<StaticData>(json));
}

}  // namespace game::test
