#pragma once

// The loading tip of the switch screen: the next tip of the scene type's pool ("global-map" on
// the map), in list order, one further at each Set, from the first tip of a pool seen for the
// first time. The index shown last per pool lives as long as the view model. A pool the static
// data lacks, or one without tips, shows empty texts and logs a warning. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/dictionary.h"
#include "core/app/services.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "game/models/gameplay/modules/scenes/scene_tip.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class LoadingTipViewModel final : public core::SimpleViewModel {
 public:
  core::StringProperty TipId;
  core::StringProperty Title;
  core::StringProperty Description;

  VIEW_MODEL(LoadingTipViewModel, core::SimpleViewModel, VM_FIELD(TipId), VM_FIELD(Title),
             VM_FIELD(Description))

  // `type` is the scene type being entered, or null for the map.
  void Set(const SceneType* type);
  // The pool's next tip; null when the pool is missing or empty.
  std::shared_ptr<const SceneTip> GetRandomTip(std::string_view sceneTipPoolId);
  // 0 the first time a pool is seen, then one further each call, modulo `tipsCount` (> 0).
  int32_t GetNextTipId(std::string_view sceneTipPoolId, int32_t tipsCount);

 private:
  base::Dictionary<std::string, int32_t> _lastTipId;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
