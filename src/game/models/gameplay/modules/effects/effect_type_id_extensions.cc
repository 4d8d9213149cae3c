#include "game/models/gameplay/modules/effects/effect_type_id_extensions.h"

#include "game/models/gameplay/modules/effects/static_effect_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

std::shared_ptr<const EffectType> AsType(EffectTypeId id, const IStaticDataService& service) {
  const auto data = service.Data();
  if (!data || !data->Effects) return nullptr;
  return data->Effects->One(id);
}

}  // namespace game
