#pragma once

// The signed-in player's hero over the hero part of the player's data: the shared rules with the
// gameplay model's events, the paid-revival data and the tracking that experience feeds.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/sp_shared_wrapper.h"
#include "game/models/gameplay/undo.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

class ISpUserHeroWrapperReadonly : public virtual IUserHeroWrapperReadonly {
 public:
  core::Event<IGameplayModelReadonly>& OnNameChanged() const override = 0;
  core::Event<IGameplayModelReadonly>& OnAvatarChanged() const override = 0;
  core::Event<IGameplayModelReadonly>& OnChanged() const override = 0;
  virtual int32_t PaidRevivalsCount() const = 0;
  // The price of a paid revival now; none without a corpse location. LogicException when the
  // corpse's scene is gone or the price table has no row for it.
  virtual std::optional<Resources> RevivalPrice() const = 0;
};

class SpUserHeroWrapper final : public SpSharedWrapper<UserHeroWrapper>,
                                public virtual ISpUserHeroWrapperReadonly {
 public:
  SpUserHeroWrapper(IGameplayModel& model, const std::shared_ptr<UserGameData>& gameData);

  core::Event<IGameplayModelReadonly>& OnNameChanged() const override { return _onNameChanged; }
  core::Event<IGameplayModelReadonly>& OnAvatarChanged() const override { return _onAvatarChanged; }
  core::Event<IGameplayModelReadonly>& OnChanged() const override { return _onChanged; }

  // The player's hero part; InvalidOperationException when the record or the part is absent.
  UserHeroData& Hero() const;

  // Store, then queue OnNameChanged or OnAvatarChanged.
  void SetName(std::string value) const override;
  void SetAvatar(UserHeroAvatarTypeId value) const override;

  bool IsAutoBattleEnabled() const { return Hero().IsAutoBattleEnabled; }
  void SetIsAutoBattleEnabled(bool value) const { Hero().IsAutoBattleEnabled = value; }
  int32_t PaidRevivalsCount() const override { return Hero().PaidRevivalsCount; }
  void SetPaidRevivalsCount(int32_t value) const { Hero().PaidRevivalsCount = value; }
  std::optional<base::DateTime> PaidRevivalsRefreshTime() const {
    return Hero().PaidRevivalsRefreshTime;
  }
  void SetPaidRevivalsRefreshTime(std::optional<base::DateTime> value) const {
    Hero().PaidRevivalsRefreshTime = value;
  }

  std::optional<Resources> RevivalPrice() const override;

  // The base gain, then the amount passed in (before effects, truncated toward zero to 32 bits)
  // to the challenges' experience tracking. The undo undoes the gain and, on the gameplay model,
  // the tracking.
  [[nodiscard]] UndoStatePtr<ISharedModel> Gain(double experience, double& gained) const override;
  using UserHeroWrapper::Gain;

  // Sets one field of the player's hero part, picked by `select`, to `with` and queues OnChanged;
  // the undo writes the old value back and queues OnChanged again.
  template <class T, class TOwner>
  requires std::is_base_of_v<TOwner, UserHeroData>
  [[nodiscard]] UndoStatePtr<IGameplayModel> Update(T TOwner::*select,
                                                    std::type_identity_t<T> with) const {
    auto data = GameData();
    auto state = Undo::Update<T>(
        [data, select]() -> T& {
          if (!data || !data->HeroData) {
            throw base::InvalidOperationException("The player's data has no hero part.");
          }
          return (*data->HeroData).*select;
        },
        std::move(with));
    return UndoState::With(state, Undo::Enqueue(_onChanged));
  }

 protected:
  core::IEvent<IGameplayModelReadonly>& OnNameChangedImpl() const override {
    return _onNameChanged;
  }
  core::IEvent<IGameplayModelReadonly>& OnAvatarChangedImpl() const override {
    return _onAvatarChanged;
  }
  core::IEvent<IGameplayModelReadonly>& OnChangedImpl() const override { return _onChanged; }

 private:
  // Raised through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> _onNameChanged{"UserHeroWrapper.OnNameChanged"};
  mutable core::Event<IGameplayModelReadonly> _onAvatarChanged{"UserHeroWrapper.OnAvatarChanged"};
  mutable core::Event<IGameplayModelReadonly> _onChanged{"UserHeroWrapper.OnChanged"};
};

}  // namespace game
