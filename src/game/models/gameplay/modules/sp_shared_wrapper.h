#pragma once

// The signed-in player's form of a wrapper whose rules are shared with the server: the shared base
// sees the model as ISharedModel; this form adds the gameplay view and the player's data record.

#include <memory>
#include <typeinfo>
#include <utility>

#include "base/exceptions.h"
#include "base/type_name.h"

namespace game {

class IGameplayModel;
struct UserGameData;

template <class TShared>
class SpSharedWrapper : public TShared {
 public:
  // ObjectDisposedException (the wrapper's type name) once released.
  IGameplayModel& GameplayModel() const {
    if (!_gameplayModel) {
      throw base::ObjectDisposedException(base::TypeName(typeid(*this), false));
    }
    return *_gameplayModel;
  }
  // The player's data record; absent for a wrapper built without one.
  const std::shared_ptr<UserGameData>& GameData() const noexcept { return _gameData; }

 protected:
  // `args` go to the shared base after the model.
  template <class... TArgs>
  SpSharedWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData, TArgs&&... args)
      : TShared(model, std::forward<TArgs>(args)...),
        _gameplayModel(&model),
        _gameData(std::move(gameData)) {}

  void ReleaseManaged() override {
    _gameplayModel = nullptr;
    TShared::ReleaseManaged();
  }

 private:
  IGameplayModel* _gameplayModel;
  const std::shared_ptr<UserGameData> _gameData;
};

}  // namespace game
