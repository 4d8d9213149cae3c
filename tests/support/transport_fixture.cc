#include "support/transport_fixture.h"

#include "core/models/network/logic_exception.h"
#include "platform/http/web_exception.h"

namespace core::test {

bool IsConnectionStatus(const std::exception_ptr& e) {
  using platform::http::WebExceptionStatus;
  const auto* web = base::ExceptionAs<platform::http::WebException>(e);
  if (!web) return false;
  switch (web->Status()) {
    case WebExceptionStatus::ProtocolError:
    case WebExceptionStatus::ServerProtocolViolation:
    case WebExceptionStatus::UnknownError:
    case WebExceptionStatus::MessageLengthLimitExceeded:
      return false;
    default:
      return true;
  }
}

std::shared_ptr<FakeErrorClassifier> TransportFixture::MakeClassifier() {
  auto classifier = std::make_shared<FakeErrorClassifier>();
  classifier->isConnectionError = IsConnectionStatus;
  classifier->isLogicError = FakeErrorClassifier::Is<LogicException>();
  return classifier;
}

bool TransportFixture::Eventually(const std::function<bool()>& condition,
                                  std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool TransportFixture::WaitForArmedTimer() {
  return Eventually([this] { return timers.RunPass() >= 0 || timers.RunHandedOver() > 0; });
}

void TransportFixture::AdvanceWhenArmed(int64_t ms) {
  ASSERT_TRUE(WaitForArmedTimer());
  timers.Advance(std::chrono::milliseconds(ms));
}

}  // namespace core::test
