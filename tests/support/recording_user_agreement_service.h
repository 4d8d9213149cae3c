/*
 * The info starts from the constructor and each SetInfo replaces it and adds to a history, both
 * under one lock, so GetInfo agrees with the last entry once there is one.
 */
#pragma once

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "game/models/login/user_agreement_service.h"

namespace game::test {

// Holds the info in memory and records every SetInfo, from any thread.
class RecordingUserAgreementService final : public IUserAgreementService {
 public:
  // The starting info is not recorded: SetInfoCalls is empty until the first SetInfo.
  explicit RecordingUserAgreementService(std::optional<UserAgreementInfo> info = std::nullopt)
      : _info(std::move(info)) {}

  std::optional<UserAgreementInfo> GetInfo() const override {
    std::lock_guard lock(_mutex);
    return _info;
  }
  void SetInfo(std::optional<UserAgreementInfo> info) override {
    std::lock_guard lock(_mutex);
    // Copied first, because the next line moves the argument away. A nullopt clears the info and
    // still adds an entry.
    _info = info;
    _setInfoCalls.push_back(std::move(info));
  }

  std::vector<std::optional<UserAgreementInfo>> SetInfoCalls() const {
    std::lock_guard lock(_mutex);
    return _setInfoCalls;
  }

 private:
  mutable std::mutex _mutex;
  std::optional<UserAgreementInfo> _info;
  std::vector<std::optional<UserAgreementInfo>> _setInfoCalls;
};

}  // namespace game::test
