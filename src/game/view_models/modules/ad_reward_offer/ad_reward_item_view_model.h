#pragma once

// The offer to watch a video for an extra reward inside the reward popup: the player's first
// pending ad reward of one type, with its first good, and the video's claim. RewardCurrentState:
// 0 no video ready, 1 a video is ready, 2 the reward is being claimed or has been claimed. As
// for every watch-video button, only the offer whose OnWatchClick showed the video claims it, a
// failed load is asked for again at the next frame, and the ads service's events are followed
// only while it is enabled. Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/event_handlers.h"
#include "core/models/guards/guard_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/view_models/modules/bank/bank_item_view_model.h"
#include "plugins/ads/ads_service.h"

namespace game {

class AdRewardItemViewModel final : public core::SimpleViewModel {
 public:
  static constexpr int32_t NoVideo = 0;
  static constexpr int32_t VideoReady = 1;
  static constexpr int32_t Claiming = 2;

  core::BoolProperty ShowAdReward;
  core::IntProperty RewardCurrentState;
  // The first good of the pending reward's prize, with its count.
  std::shared_ptr<BankItemViewModel> Item = std::make_shared<BankItemViewModel>();

  VIEW_MODEL(AdRewardItemViewModel, core::SimpleViewModel, VM_FIELD(ShowAdReward),
             VM_FIELD(RewardCurrentState), VM_FIELD(Item), VM_COMMAND(OnWatchClick))

  AdRewardItemViewModel();
  ~AdRewardItemViewModel() override;

  // Offers the player's first pending reward of `type`; a type without one (or whose reward has
  // no good to show yet: the server's copy brings the prize) only clears ShowAdReward.
  void Set(AdsRewardTypeId type);
  void OnWatchClick();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Request();
  void Rewarded();
  void Closed();

  std::shared_ptr<plugins::IAdsService> _ads;
  std::shared_ptr<core::IGuardService<IGameplayModelReadonly>> _guard;
  std::shared_ptr<core::IMainThreadEvents> _mainThread;
  const uint64_t _watchId;
  std::optional<int32_t> _rewardId;
  base::EventSubscription<> _failed;
  base::EventSubscription<> _loaded;
  base::EventSubscription<> _rewarded;
  base::EventSubscription<> _closed;
};

}  // namespace game
