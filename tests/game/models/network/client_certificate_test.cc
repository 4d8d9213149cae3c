/*
 * Checks how server certificates are matched against a list of pinned entries, first by the bare
 * rules and then over real TLS connections to a loopback server. An entry is built from the
 * server's own certificate and put on the list either directly or through the client settings that
 * the HTTPS handler reads when it starts. Requests then succeed or end in a trust failure
 * according to that list. The list and the validation hook are shared by the whole process, so
 * each fixture test resets them at its end.
 */
#include "game/models/network/client_certificate.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/network/engine_certificate_handler.h"
#include "game/models/network/https_handler.h"
#include "platform/http/http_client.h"
#include "platform/http/tls_verification.h"
#include "platform/http/web_exception.h"
#include "support/app_fixture.h"
#include "support/certificate_der.h"
#include "support/error_text.h"
#include "support/loopback_server.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using namespace std::chrono_literals;

TEST(ClientCertificateTest, HostRules) {
  struct Case {
    std::string host;
    std::string name;
    bool valid;
  };
  // Letter case is ignored. A wildcard stands for one label at most: "*.b.c" takes "a.b.c" and the
  // bare "b.c", but not "x.a.b.c". A name without a wildcard must match in full, and a wildcard
  // with nothing after its dot matches no host here.
  const std::vector<Case> cases{
      {"a.b.c", "*.b.c", true},    {"A.B.C", "*.b.c", true},    {"b.c", "*.b.c", true},
      {"x.a.b.c", "*.b.c", false}, {"a.x.c", "*.b.c", false},   {"a.b.c", "a.b.c", true},
      {"A.b.C", "a.B.c", true},    {"x.a.b.c", "a.b.c", false}, {"", "*.b.c", false},
      {"a.b.c", "*.", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClientCertificate::ValidateHost(c.host, c.name), c.valid) << c.host << " " << c.name;
  }
  const std::vector<std::uint8_t> a{1, 2, 3}, b{1, 2, 3}, c{1, 2, 4};
  EXPECT_TRUE(ClientCertificate::CompareArrays(a, 3, b, 3));
  EXPECT_FALSE(ClientCertificate::CompareArrays(a, 3, c, 3));
  // Different lengths are unequal even though the first two bytes agree.
  EXPECT_FALSE(ClientCertificate::CompareArrays(a, 3, b, 2));
}

class TrustedCertificatesTest : public core::test::AppFixture {
 protected:
  void TearDown() override {
    // Both settings are static and would reach the next test. They are reset before the base class
    // takes the application down.
    platform::http::SetServerCertificateValidation(nullptr);
    ClientCertificate::SetBuiltIn({});
    AppFixture::TearDown();
  }

  X509Certificate ServerCertificate() const {
    return X509Certificate::FromDer(test_support::CertificateDer(_server.CertificatePem()));
  }

  // The default date is long past, so tests that use it also show that expiry doesn't stop a
  // match.
  ClientCertificate Pin(base::DateTime dateTo = base::DateTime(2017, 3, 1)) const {
    const auto certificate = ServerCertificate();
    return ClientCertificate(certificate.Issuer, certificate.Subject, dateTo, certificate.CertHash);
  }

  // Runs the HTTPS handler with these certificates in the client settings.
  void StartHandler(std::vector<ClientCertificate> certificates) {
    auto trusted = std::make_shared<TrustedCertificatesSettings>();
    trusted->Certificates = std::move(certificates);
    // The settings must be registered before Initialize, because the handler refuses to start
    // without them.
    Add(core::ClientSettingsService::Create(std::make_shared<const core::BuildSettings>(),
                                            trusted));
    Add(std::make_shared<HttpsHandler>());
    app.Initialize();
  }

  // Turns the asynchronous Send into a blocking call. The promise is shared with the callback, so
  // it lives until the result is set. The 60 s wait is longer than the request's own 30 s, which
  // lets a timeout arrive as an ordinary result. A new client for each call means a new TLS
  // handshake, so a changed list is seen at once.
  platform::http::HttpResult Get(const std::string& url) {
    platform::http::HttpClientOptions options;
    options.noProxy = true;
    platform::http::HttpClient client(options);
    platform::http::HttpRequestMessage request;
    request.url = url;
    request.headers = {{"server-method", "Echo"}};
    request.timeout = 30s;  // generous: a TLS handshake under a sanitizer on a loaded machine
    auto promise = std::make_shared<std::promise<platform::http::HttpResult>>();
    auto future = promise->get_future();
    client.Send(std::move(request), [promise](platform::http::HttpResult result) {
      promise->set_value(std::move(result));
    });
    EXPECT_EQ(future.wait_for(60s), std::future_status::ready);
    return future.get();
  }

  test_support::LoopbackServer _server{{.tls = true}};
};

TEST_F(TrustedCertificatesTest, AnEntryMatchesByNamesAndThumbprintWhateverItsDate) {
  const auto certificate = ServerCertificate();
  EXPECT_EQ(certificate.DnsName, "localhost");
  EXPECT_EQ(certificate.CertHash.size(), 20u);
  EXPECT_TRUE(Pin().Check("localhost", certificate));  // expired long ago: still a match
  // An empty host skips the host rule, leaving the names and the thumbprint to decide.
  EXPECT_TRUE(Pin().Check("", certificate));
  EXPECT_FALSE(Pin().Check("127.0.0.2", certificate));
  auto wrongHash = certificate.CertHash;
  // One flipped bit is enough to lose the match.
  wrongHash[0] ^= 1;
  EXPECT_FALSE(ClientCertificate(certificate.Issuer, certificate.Subject, {}, wrongHash)
                   .Check("localhost", certificate));
  EXPECT_FALSE(ClientCertificate("CN=other", certificate.Subject, {}, certificate.CertHash)
                   .Check("localhost", certificate));
  // Bytes that can't be read as a certificate are answered with false, not with an exception.
  EXPECT_FALSE(ClientCertificate::IsTrusted("localhost", std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(TrustedCertificatesTest, TheHandlerTrustsListedCertificatesOnly) {
  const std::string url = "https://localhost:" + std::to_string(_server.Port()) + "/plain";
  // Gives Success for an error of another type as well, so the accepted request below also checks
  // the error itself and the status code.
  const auto status = [](const platform::http::HttpResult& result) {
    const auto* failure = base::ExceptionAs<platform::http::WebException>(result.error);
    return failure ? failure->Status() : platform::http::WebExceptionStatus::Success;
  };
  // Before the handler starts, the server's certificate is refused.
  EXPECT_EQ(status(Get(url)), platform::http::WebExceptionStatus::TrustFailure);

  StartHandler({Pin()});
  const auto trusted = Get(url);
  ASSERT_FALSE(trusted.error) << base::ExceptionMessage(trusted.error);
  EXPECT_EQ(trusted.response->statusCode, 200);
  // The entry is valid for the certificate's DNS name only.
  EXPECT_EQ(status(Get("https://127.0.0.1:" + std::to_string(_server.Port()) + "/plain")),
            platform::http::WebExceptionStatus::TrustFailure);

  // Emptying the list also drops the entry that came from the settings, and works without
  // restarting the handler.
  ClientCertificate::SetBuiltIn({});
  EXPECT_EQ(status(Get(url)), platform::http::WebExceptionStatus::TrustFailure);
}

TEST_F(TrustedCertificatesTest, TheEngineHandlerAcceptsOnlyListedCertificatesForItsHost) {
  const auto der = test_support::CertificateDer(_server.CertificatePem());
  // The host is taken in lower case and without the port, so it can be compared with the
  // certificate's name.
  EngineCertificateHandler handler("https://LocalHost:1234/segment.ashx");
  EXPECT_EQ(handler.Host(), "localhost");
  EXPECT_FALSE(handler.ValidateCertificate(der));
  ClientCertificate::SetBuiltIn({Pin()});
  EXPECT_TRUE(handler.ValidateCertificate(der));
  EXPECT_FALSE(EngineCertificateHandler("https://127.0.0.1/").ValidateCertificate(der));
  EXPECT_THROW(EngineCertificateHandler("ftp://localhost/"), base::ArgumentException);
}

TEST_F(TrustedCertificatesTest, ExpiryWarningAndCertificateCode) {
  EXPECT_FALSE(HttpsHandler::GetExpiringCertificates());
  // Only the second entry is reported; the one for the year 9000 is far from its end. The text
  // puts the month first: 4 July gives 07/04.
  ClientCertificate::SetBuiltIn({Pin(base::DateTime(9000, 1, 1)), Pin(base::DateTime(2019, 7, 4))});
  EXPECT_EQ(HttpsHandler::GetExpiringCertificates(), "SSL certificate will expire at 07/04/2019");
  ClientCertificate::SetBuiltIn({Pin(base::DateTime(9000, 1, 1))});
  EXPECT_FALSE(HttpsHandler::GetExpiringCertificates());

  X509Certificate certificate;
  certificate.Issuer = "CN=a.example";
  certificate.Subject = "CN=b.example";
  certificate.NotAfter = base::DateTime(2020, 5, 17);
  certificate.CertHash = {0x0f, 0xa0};
  // The result is source text for a list entry. Each byte has two hex digits and a comma after it,
  // the last one included, so 0x0f keeps its zero.
  EXPECT_EQ(HttpsHandler::GenerateCertificateCode(certificate),
            "ClientCertificate(\"CN=a.example\", \"CN=b.example\", base::DateTime(2020, 5, 17), "
            "{0x0f, 0xa0, })");
}

// The slot is held empty for the length of the test, so Initialize fails with the name of the
// service it needs.
TEST(HttpsHandlerTest, WithoutTheClientSettingsTheHandlerDoesNotStart) {
  core::test::ScopedService<core::ClientSettingsService> none{nullptr};
  auto handler = std::make_shared<HttpsHandler>();
  EXPECT_EQ(
      test_support::ErrorText<base::InvalidOperationException>([&] { handler->Initialize(); }),
      "Couldn't find ClientSettingsService service.");
}

}  // namespace
}  // namespace game
