#pragma once

// "Scene.SeeProducts": the player looks at a trader's offers, once; the server rolls them. The
// player walks up first when a place is given.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct SeeProductsIn final {
  int32_t TraderId = 0;
  std::shared_ptr<SceneObjectPlace> PlayerPlace;  // where the player stands; none to stay

  JSON_RECORD(SeeProductsIn, JF(TraderId, "o"), JF(PlayerPlace, "p"));
};

struct SeeProductsOut final {
  // The trader's offers as the server rolled them.
  std::optional<base::Dictionary<int32_t, std::shared_ptr<ProductMockObject>>> Mocks;

  JSON_RECORD(SeeProductsOut, JF(Mocks, "o"));
};

class SeeProductsCmd final : public UserLogicCmd<SeeProductsIn, SeeProductsOut> {
 public:
  using In = SeeProductsIn;
  using Out = SeeProductsOut;

  explicit SeeProductsCmd(int32_t traderId);

  SeeProductsCmd& SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the current scene, the trader (171), a trader type (2), the move to the place
  // (when given), the distance from the player at the place (or where it stands) (150), offers
  // not seen yet (3 "Products have already been seen.").
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Moves the player to the place, when one is given.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // The trader's offers are seen and are the reply's; OnObjectChanged for the trader.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  // Moves the player back.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  base::DateTime _now;
  UndoStatePtr<ISharedModel> _undo;
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
