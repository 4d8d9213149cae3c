/*
 * Ties ClientCertificate's list check to one host, taken from the URL at construction, so each
 * later callback is judged against that same host.
 */
#include "game/models/network/engine_certificate_handler.h"

#include "game/models/network/client_certificate.h"
#include "platform/http/http_client.h"

namespace game {

EngineCertificateHandler::EngineCertificateHandler(std::string_view url)
    : _host(platform::http::HttpClient::Host(url)) {}

bool EngineCertificateHandler::ValidateCertificate(std::span<const std::uint8_t> certificateData) {
  return ClientCertificate::IsTrusted(_host, certificateData);
}

}  // namespace game
