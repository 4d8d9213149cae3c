/*
 * Fills the tip texts in three steps: Set picks the pool id, GetRandomTip fetches that pool from
 * the static data, and GetNextTipId advances the pool's counter to choose an entry. The counters
 * in _lastTipId carry over between calls, one per pool id, so showing tips of one pool does not
 * move another.
 */
#include "game/view_models/modules/loading/loading_tip_view_model.h"

#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& LoadingTipLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LoadingTipViewModel");
  return log;
}

}  // namespace

void LoadingTipViewModel::Set(const SceneType* type) {
  const std::string poolId =
      type && type->TipsPoolId ? *type->TipsPoolId : std::string(SceneTipPoolId::GlobalMap);
  auto tip = GetRandomTip(poolId);
  if (!tip) {
    TipId.Set(std::string());
    Title.Set(std::string());
    Description.Set(std::string());
    return;
  }
  TipId.Set(base::Format("{0}Icon", ToString(tip->Id)));
  Title.Set(LocalizedText::ToText(tip->Title).value_or(std::string()));
  Description.Set(LocalizedText::ToText(tip->Description).value_or(std::string()));
}

std::shared_ptr<const SceneTip> LoadingTipViewModel::GetRandomTip(std::string_view sceneTipPoolId) {
  auto data = _staticData->Data();
  std::shared_ptr<const SceneTipPool> pool;
  if (data && data->UserScene) pool = data->UserScene->LoadingTipPool(sceneTipPoolId);
  // The empty check also keeps the count passed to GetNextTipId above zero, which its modulo
  // needs.
  if (!pool || pool->Tips.empty()) {
    LoadingTipLog().Warn(base::Format("Tip pool '{0}' has no tips", sceneTipPoolId));
    return nullptr;
  }
  const int32_t index = GetNextTipId(sceneTipPoolId, static_cast<int32_t>(pool->Tips.size()));
  return pool->Tips[static_cast<size_t>(index)];
}

int32_t LoadingTipViewModel::GetNextTipId(std::string_view sceneTipPoolId, int32_t tipsCount) {
  const std::string key(sceneTipPoolId);
  int32_t last = 0;
  if (!_lastTipId.TryGetValue(key, last)) {
    _lastTipId.Set(key, 0);
    return 0;
  }
  // The stored count keeps growing and only the result is wrapped. With 3 tips, successive calls
  // store 0, 1, 2, 3 and return 0, 1, 2, 0.
  ++last;
  _lastTipId.Set(key, last);
  return last % tipsCount;
}

}  // namespace game
