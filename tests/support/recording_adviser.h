#pragma once

// An IAdviser that notes each call ("Register", "Unregister", "Refresh") in order, refuses a
// second registration as the adviser service does, and lets a test send a hint through the
// registered callback (Show).

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/view_models/modules/adviser/adviser.h"

namespace game::test {

class RecordingAdviser final : public IAdviser {
 public:
  std::optional<WizardTriggerId> CurrentTriggerId() const override { return current; }
  void Refresh(core::GuardRef<IGameplayModelReadonly> /*guard*/) override {
    calls.emplace_back("Refresh");
  }
  void Register(MessageCallback callback) override {
    if (_callback) throw std::logic_error("Callback already registered");
    calls.emplace_back("Register");
    _callback = std::move(callback);
  }
  void Unregister() override {
    calls.emplace_back("Unregister");
    _callback = nullptr;
  }

  // Sends the hint to the registered callback; false without one.
  bool Show(std::optional<WizardTriggerId> triggerId, const std::string& text) {
    if (!_callback) return false;
    current = triggerId;
    _callback(triggerId, text);
    return true;
  }

  std::vector<std::string> calls;
  std::optional<WizardTriggerId> current;

 private:
  MessageCallback _callback;
};

}  // namespace game::test
