#pragma once

// "Recycling.RefreshOffers": pays for a new list of a recycler's bonus item types, which the
// server rolls; the reply's list replaces the recycler's, and a rejection gives the price back.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct RefreshRecyclingOffersIn final {
  int32_t RecyclerId = 0;
  std::shared_ptr<SceneObjectPlace> PlayerPlace;

  JSON_RECORD(RefreshRecyclingOffersIn, JF(RecyclerId, "i"), JF(PlayerPlace, "p"));
};

struct RefreshRecyclingOffersOut final {
  std::vector<int32_t> Offers;  // item type ids

  JSON_RECORD(RefreshRecyclingOffersOut, JF(Offers, "o"));
};

class RefreshRecyclingOffersCmd final
    : public UserLogicCmd<RefreshRecyclingOffersIn, RefreshRecyclingOffersOut> {
 public:
  using In = RefreshRecyclingOffersIn;
  using Out = RefreshRecyclingOffersOut;

  RefreshRecyclingOffersCmd(int32_t recyclerId, std::shared_ptr<SceneObjectPlace> playerPlace);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the recycler object (171), its type (2), the hero's place, and the refresh price
  // (0 "Static data section 're' is not available." without the section; 5).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  base::DateTime _now;
  Resources _price;
  UndoStatePtr<IGameplayModel> _undo;
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
