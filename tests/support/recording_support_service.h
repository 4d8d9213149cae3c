#pragma once

// An ISupportService that records its calls in order ("PrepareSupport", "PrepareSupportAndThen",
// "SetToken token locale", with "none" for a missing locale, "MigrateTicketsIfNeed"). A
// preparation with callbacks waits until the test ends it with FinishPreparation. The wrapper,
// the form ids, the forms and the identity are what the test sets (no wrapper: support is not
// available). Thread-safe.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/support/support_service.h"

namespace game::test {

class RecordingSupportService final : public ISupportService {
 public:
  std::shared_ptr<plugins::IZendeskWrapper> Zendesk() const override {
    std::lock_guard lock(_mutex);
    return _zendesk;
  }
  bool IsSupportAvailable() const override { return Zendesk() != nullptr; }
  const std::vector<int64_t>& FormIds() const override { return formIds; }
  const std::optional<std::vector<plugins::TicketForm>>& TicketForms() const override {
    return ticketForms;
  }
  void SetTicketForms(std::vector<plugins::TicketForm> forms) override {
    ticketForms = std::move(forms);
  }
  std::string Name() override { return name; }
  std::string Email() override { return email; }
  void MigrateTicketsIfNeed() override { Record("MigrateTicketsIfNeed"); }
  void PrepareSupport() override { Record("PrepareSupport"); }
  void PrepareSupportAndThen(std::function<void()> onSuccess,
                             std::function<void()> onError) override {
    std::lock_guard lock(_mutex);
    _calls.emplace_back("PrepareSupportAndThen");
    _preparations.push_back({std::move(onSuccess), std::move(onError)});
  }
  void SetToken(const std::string& token, const std::optional<std::string>& locale) override {
    Record("SetToken " + token + " " + locale.value_or("none"));
  }

  // Ends the oldest waiting preparation with its success or its error callback; false when none
  // waits. Call it on the thread the callbacks belong to (the main thread).
  bool FinishPreparation(bool success) {
    Preparation preparation;
    {
      std::lock_guard lock(_mutex);
      if (_preparations.empty()) return false;
      preparation = std::move(_preparations.front());
      _preparations.erase(_preparations.begin());
    }
    const auto& callback = success ? preparation.onSuccess : preparation.onError;
    if (callback) callback();
    return true;
  }

  void SetZendesk(std::shared_ptr<plugins::IZendeskWrapper> wrapper) {
    std::lock_guard lock(_mutex);
    _zendesk = std::move(wrapper);
  }

  std::vector<int64_t> formIds;
  std::optional<std::vector<plugins::TicketForm>> ticketForms;
  std::string name = "device-id";
  std::string email = "device-id@helpdesk.invalid";

  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }

 private:
  void Record(std::string call) {
    std::lock_guard lock(_mutex);
    _calls.push_back(std::move(call));
  }

  struct Preparation {
    std::function<void()> onSuccess;
    std::function<void()> onError;
  };

  mutable std::mutex _mutex;
  std::shared_ptr<plugins::IZendeskWrapper> _zendesk;
  std::vector<std::string> _calls;
  std::vector<Preparation> _preparations;
};

}  // namespace game::test
