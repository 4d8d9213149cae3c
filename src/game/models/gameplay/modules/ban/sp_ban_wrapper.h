#pragma once

// The player's ban, a part of the player's model built over the record alone. Used under the
// gameplay model's edit guard.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/ban/user_ban_data.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

class ISpBanWrapperReadonly {
 public:
  virtual ~ISpBanWrapperReadonly() = default;
  // The ban record; none while the player has none.
  virtual std::shared_ptr<UserBanData> Ban() const = 0;
  // Clean without a record.
  virtual UserBanStatus Status() const = 0;
  // The empty text without a record or a comment.
  virtual std::string Comment() const = 0;
};

class SpBanWrapper : public GameplayWrapper<IGameplayModel>, public ISpBanWrapperReadonly {
 public:
  // The ban changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SpBanWrapper.OnChanged"};

  SpBanWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : GameplayWrapper(model), _gameData(std::move(gameData)) {}

  // The player's data record; absent for a wrapper built without one.
  const std::shared_ptr<UserGameData>& GameData() const noexcept { return _gameData; }

  std::shared_ptr<UserBanData> Ban() const override;
  // Replaces the record; raises nothing. InvalidOperationException without the player's data.
  void SetBan(std::shared_ptr<UserBanData> value);
  UserBanStatus Status() const override { return Get(&UserBanData::Status, UserBanStatus::Clean); }
  void SetStatus(UserBanStatus value) {
    Set([value](UserBanData& ban) { ban.Status = value; });
  }
  std::string Comment() const override { return Get(&UserBanData::Comment, std::string()); }
  void SetComment(std::optional<std::string> value) {
    Set([&value](UserBanData& ban) { ban.Comment = std::move(value); });
  }

  // `fallback` without a record; else the selected member, and for a text member also
  // `fallback` when the text is absent.
  template <class T>
  T Get(T UserBanData::*select, T fallback) const {
    auto ban = Ban();
    return ban ? ban.get()->*select : fallback;
  }
  std::string Get(std::optional<std::string> UserBanData::*select,
                  const std::string& fallback) const {
    auto ban = Ban();
    return ban && (ban.get()->*select) ? *(ban.get()->*select) : fallback;
  }
  // Creates the record (Clean, no comment) when there is none, applies the change and queues
  // OnChanged. InvalidOperationException without the player's data.
  void Set(const std::function<void(UserBanData&)>& change);

 private:
  const std::shared_ptr<UserGameData> _gameData;
};

}  // namespace game
