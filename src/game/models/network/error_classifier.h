#pragma once

// The failure classes every part of the transport asks about (see IErrorClassifier).

#include <array>
#include <exception>

#include "core/app/service.h"
#include "core/models/commands/i_error_classifier.h"
#include "platform/http/web_exception.h"

namespace game {

class ErrorClassifier final : public core::Service, public core::IErrorClassifier {
 public:
  using WebExceptionStatus = platform::http::WebExceptionStatus;

  // The web exception statuses that are connection failures.
  static constexpr std::array<WebExceptionStatus, 13> ConnectionStatuses{
      WebExceptionStatus::NameResolutionFailure,
      WebExceptionStatus::ConnectFailure,
      WebExceptionStatus::ReceiveFailure,
      WebExceptionStatus::SendFailure,
      WebExceptionStatus::PipelineFailure,
      WebExceptionStatus::ConnectionClosed,
      WebExceptionStatus::KeepAliveFailure,
      WebExceptionStatus::Pending,
      WebExceptionStatus::Timeout,
      WebExceptionStatus::ProxyNameResolutionFailure,
      WebExceptionStatus::RequestCanceled,
      WebExceptionStatus::TrustFailure,
      WebExceptionStatus::SecureChannelFailure,
  };

  ErrorClassifier() = default;

  // A SocketException anywhere in the chain of inner exceptions (e included), a WebException with
  // a status of ConnectionStatuses, or an EngineWebException that is aborted or a network error
  // with a status other than 503, 500 and 404.
  bool IsConnectionError(const std::exception_ptr& e) const override;
  // A SocketException NetworkUnreachable (10051) in the chain, or a WebException with
  // NameResolutionFailure or ConnectFailure.
  bool IsNetworkUnreachableError(const std::exception_ptr& e) const override;
  // A LogicException.
  bool IsLogicError(const std::exception_ptr& e) const override;
};

}  // namespace game
