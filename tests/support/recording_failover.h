#pragma once

// A failover policy over the predefined arrays (three attempts: 10 s, then 20 s; pauses of 2 s
// and 5 s; the request id "77") that records what the strategy reports. It owns its log: a
// strategy may report after its run ended.

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "core/models/network/failover.h"
#include "support/transport_fixture.h"

namespace core::test {

class RecordingPolicy : public IHttpFailover {
 public:
  RecordingPolicy() = default;
  StepLog& Reports() { return *_reports; }
  int32_t Retries() const override { return 2; }
  int32_t GetTimeout(int32_t retry) const override { return retry == 0 ? 10000 : 20000; }
  int32_t GetRetryTimeout(int32_t retry) const override { return retry == 1 ? 2000 : 5000; }
  std::optional<std::string> GetNextRequestId() override { return "77"; }
  void OnSendError() override { _reports->Add("SendError"); }
  void OnRetrySent() override { _reports->Add("RetrySent"); }
  void OnTimeout() override { _reports->Add("Timeout"); }
  void OnTimeoutOnRead() override { _reports->Add("TimeoutOnRead"); }
  void OnRequestResultRestored() override { _reports->Add("Restored"); }
  void OnError(const std::exception_ptr&) override { _reports->Add("PolicyError"); }

 private:
  std::shared_ptr<StepLog> _reports = std::make_shared<StepLog>();
};

}  // namespace core::test
