/*
 * Fills in a request on its first build, with the client version read from the build settings at
 * that moment, and throws a server's fault record as a LogicException.
 */
#include "core/models/network/server_envelope.h"

namespace core {

void VelmoraRequest<void>::OnPreBuildWebRequest() {
  if (_built) return;
  OnSending();
  if (HttpMethod() == "POST") {
    InitPost();
  } else {
    InitGet();
  }
  // Set last, so a build that throws is attempted again, OnSending included.
  _built = true;
}

int32_t VelmoraRequest<void>::ClientVersion() {
  auto buildSettings = _clientSettings->Get<BuildSettings>();
  if (!buildSettings) throw base::NullReferenceException();
  return buildSettings->ClientVersion;
}

void VelmoraRequest<void>::InitPost() {
  HttpHeaders().Add("client-ver", std::to_string(ClientVersion()));
  HttpHeaders().Add("server-method", _serverMethod);
  SetHttpBody(Json());
}

void VelmoraRequest<void>::InitGet() {
  SetUrlParameters("ver=" + std::to_string(ClientVersion()) + "&method=" + _serverMethod);
}

void detail::ThrowFault(const std::optional<FaultDto>& fault) {
  // A fault without a record still throws, with code 0 and no message.
  if (!fault) throw LogicException(0, std::string());
  throw LogicException(fault->Code, fault->Message.value_or(std::string()));
}

}  // namespace core
