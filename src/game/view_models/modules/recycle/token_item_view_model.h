#pragma once

// The recycler's token panel: the tokens waiting to be taken, the estimate for the stack in the
// recycler and the item in work, the take button, and while recycling runs the elapsed and total
// times with the time left, on every normalization tick.
//
// Threads: main thread only.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class ISpSceneWrapperReadonly;
struct RecyclerObjectInfo;
struct SceneObject;

class TokenItemViewModel : public GameplayRefreshableViewModel {
 public:
  struct Params {
    int32_t SoId = 0;
    SceneObjectPlace PlayerPlace;
  };

  static constexpr std::string_view TakeKey = "l10n:workbench/oven/result-item/take#label";

  core::IntProperty CurrentTokens;
  core::IntProperty TokenForRecycle;
  core::StringProperty TakeText;
  core::StringProperty TimeLeft;
  core::DoubleProperty CurrentTime;
  core::DoubleProperty TotalTime;
  core::BoolProperty InProgress;
  core::BoolProperty ShowTakeButton;
  core::BoolProperty ShowTokensForRecycle;
  core::BoolProperty CanTakeTokens;

  VIEW_MODEL(TokenItemViewModel, GameplayRefreshableViewModel, VM_FIELD(CurrentTokens),
             VM_FIELD(TokenForRecycle), VM_FIELD(TakeText), VM_FIELD(TimeLeft),
             VM_FIELD(CurrentTime), VM_FIELD(TotalTime), VM_FIELD(InProgress),
             VM_FIELD(ShowTakeButton), VM_FIELD(ShowTokensForRecycle), VM_FIELD(CanTakeTokens),
             VM_COMMAND(TakeTokens))

  // Stores the recycler and the player's place; nothing else.
  void Set(const Params& value);
  // "Recycling.Collect"; a press while the collect it sent runs does nothing.
  void TakeTokens();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  struct Read;

  Read ReadRecycler(const IGameplayModelReadonly& model) const;
  // The tokens the waiting stack and the item in work will give, in 64 bits.
  int64_t Estimate(const Read& read) const;
  double ItemSeconds(int32_t itemTypeId) const;

  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();

  int32_t _objectId = 0;
  SceneObjectPlace _playerPlace;
  bool _collectRunning = false;
};

}  // namespace game
