#include "support/static_data_copy.h"

#include "game/models/gameplay/static_data.h"

namespace game::test {

std::shared_ptr<StaticData> CopyStaticData(const StaticData& data) {
  return std::make_shared<StaticData>(data);
}

}  // namespace game::test
