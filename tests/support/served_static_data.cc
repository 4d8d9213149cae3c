#include "support/served_static_data.h"

#include "apps/local_server/static_set.h"
#include "json/json_main.h"

namespace game::test {

std::shared_ptr<StaticData> ServedStaticData() {
  return std::make_shared<StaticData>(
      *json::FromJsonStr<StaticData>(local_server::StaticDataText()));
}

}  // namespace game::test
