/*
 * Publishes the certificate list from the client settings and installs a process-wide hook that
 * looks certificates up in it. Two static developer helpers work beside this: one finds the list's
 * earliest expiry, the other prints a certificate as source code for a new entry.
 */
#include "game/models/network/https_handler.h"

#include <algorithm>

#include "base/format.h"
#include "game/models/network/client_certificate.h"
#include "platform/http/tls_verification.h"

namespace game {

namespace {

// 2024 and 2000 are leap years, 2100 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

base::DateTime AddMonths(const base::DateTime& date, int months) {
  // Months are counted from zero so that division and remainder carry the year: November 2024 plus
  // 3 gives 24301, which is year 2025 and month 2.
  const int total = date.Year() * 12 + (date.Month() - 1) + months;
  const int year = total / 12;
  const int month = total % 12 + 1;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int days = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
  // The day is cut to the length of the target month, since 30 February cannot be built: 30
  // November 2024 plus 3 months is 28 February 2025.
  const base::DateTime day(year, month, std::min(date.Day(), days), date.Kind());
  return base::DateTime(day.Ticks() + date.TimeOfDay().Ticks(), date.Kind());
}

bool InstalledHook(const platform::http::CertificateContext& context) {
  return HttpsHandler::ValidateServerCertificate(context.host, context.certificate);
}

}  // namespace

void HttpsHandler::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_clientSettings);
}

base::Task HttpsHandler::OnInitialize() {
  std::vector<ClientCertificate> certificates;
  if (const auto trusted = _clientSettings->Get<TrustedCertificatesSettings>()) {
    certificates = trusted->Certificates;
  }
  // The list is set before the hook, so the first certificate the hook checks already meets the
  // new list.
  ClientCertificate::SetBuiltIn(std::move(certificates));
  // A free function over the process-wide list: the handler itself may be gone by the time a
  // connection is checked.
  platform::http::SetServerCertificateValidation(&InstalledHook);
  return base::Task::Completed();
}

bool HttpsHandler::ValidateServerCertificate(const std::string& host,
                                             std::span<const std::uint8_t> certificate) {
  return ClientCertificate::IsTrusted(host, certificate);
}

std::optional<std::string> HttpsHandler::GetExpiringCertificates() {
  const auto list = ClientCertificate::BuiltIn();
  // min_element returns the end iterator for an empty list, which must not be dereferenced below.
  if (list->empty()) return std::nullopt;
  const auto earliest = std::min_element(
      list->begin(), list->end(), [](const ClientCertificate& a, const ClientCertificate& b) {
        return a.DateTo() < b.DateTo();
      });
  // The comparison is strict: an expiry exactly three months away is not reported yet.
  if (!(earliest->DateTo() < AddMonths(base::DateTime::UtcNow(), 3))) return std::nullopt;
  return "SSL certificate will expire at " + earliest->DateTo().ToString("MM/dd/yyyy");
}

std::string HttpsHandler::GenerateCertificateCode(const X509Certificate& certificate) {
  std::string hash;
  // Each byte becomes text like "0x0a, "; the comma left after the last one is allowed in a C++
  // braced list.
  for (const std::uint8_t byte : certificate.CertHash) hash += base::Format("0x{0:x2}, ", byte);
  // The doubled braces stand for literal ones around the hash bytes. Only the date of NotAfter is
  // written, so the entry loses its time of day.
  return base::Format("ClientCertificate(\"{0}\", \"{1}\", base::DateTime({2}, {3}, {4}), {{{5}}})",
                      certificate.Issuer, certificate.Subject, certificate.NotAfter.Year(),
                      certificate.NotAfter.Month(), certificate.NotAfter.Day(), hash);
}

}  // namespace game
