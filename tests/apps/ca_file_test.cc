/*
 * Checks that the CA bundle named in the client options decides whether the HTTP client accepts a
 * TLS server with a self-signed certificate, and that an unusable bundle is refused with an error
 * naming its file. The fixture gives a test its own folder for bundles and a TLS loopback server.
 * Options go through HttpClientOptionsFor, and Send makes one real request with the result. The
 * second test sends nothing and uses the server only as a source of a valid certificate.
 */
#include "apps/headless_client/ca_file.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "platform/http/http_client.h"
#include "platform/http/web_exception.h"
#include "support/loopback_server.h"
#include "support/self_signed_certificate.h"
#include "support/temp_folder.h"

namespace apps {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class CaFileTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& content) {
    fs::path path = folder / name;
    // The temporary stream is flushed and closed at the end of this statement, so the content is
    // in the file before its path is handed on.
    std::ofstream(path) << content;
    return path;
  }

  // The outcome of one POST to the TLS server with a client of these options; a bounded wait,
  // as this is real I/O.
  platform::http::HttpResult Send(platform::http::HttpClientOptions options) {
    options.noProxy = true;
    platform::http::HttpClient client(std::move(options));
    platform::http::HttpRequestMessage request;
    request.url = tlsServer.BaseUrl() + "/plain";
    request.method = "POST";
    request.body.emplace();
    request.timeout = std::chrono::seconds(10);
    // The callback shares ownership of the promise, so a completion that arrives after the wait
    // below has given up still finds a live promise to set.
    auto promise = std::make_shared<std::promise<platform::http::HttpResult>>();
    auto future = promise->get_future();
    client.Send(std::move(request), [promise](platform::http::HttpResult result) {
      promise->set_value(std::move(result));
    });
    // This wait is longer than the request's own 10 seconds, which leaves a timed-out request room
    // to report its error as a result; only a missing completion should end here.
    if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "no completion";
      return {};
    }
    return future.get();
  }

  test_support::TempFolder folder;
  test_support::LoopbackServer tlsServer{{.tls = true}};
};

TEST_F(CaFileTest, TheBundleOfTheOptionIsTrustedByTheHttpClient) {
  // With no caFile set the same server must be refused, which shows that the later success comes
  // from the bundle. The status is checked too, so that a failed connection does not pass for a
  // trust failure.
  const auto untrusted = Send(HttpClientOptionsFor(ClientOptions{}));
  const auto* failure = base::ExceptionAs<platform::http::WebException>(untrusted.error);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->Status(), platform::http::WebExceptionStatus::TrustFailure);

  // The server's own authority, after another one: every certificate of a bundle counts.
  ClientOptions options;
  options.caFile =
      Write("bundle.pem", test_support::SelfSignedCertificate::Generate().certificatePem +
                              tlsServer.CertificatePem())
          .string();
  const auto trusted = Send(HttpClientOptionsFor(options));
  ASSERT_FALSE(trusted.error) << base::ExceptionMessage(trusted.error);
  EXPECT_EQ(trusted.response->statusCode, 200);
}

TEST_F(CaFileTest, ABundleThatCannotBeReadOrHoldsNoCertificateIsRefusedByName) {
  struct Case {
    std::string name;
    std::string refusal;
  };
  const std::string pem = tlsServer.CertificatePem();
  const std::string broken = "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n";
  Write("empty.pem", "");
  Write("text.pem", "no certificate here\n");
  // A valid certificate stands first, so a reader content with one good entry would accept this
  // file; a single bad entry must refuse the whole bundle.
  Write("broken.pem", pem + broken);
  fs::create_directory(folder / "folder.pem");
  const Case cases[] = {
      {"missing.pem", "missing.pem: cannot open: No such file or directory"},
      {"folder.pem", "folder.pem: not a regular file"},
      {"empty.pem", "empty.pem: expected PEM certificates"},
      {"text.pem", "text.pem: expected PEM certificates"},
      {"broken.pem", "broken.pem: expected PEM certificates"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClientOptions options;
    options.caFile = (folder / c.name).string();
    // Only ConfigFileError counts as a refusal: an exception of another type leaves the loop and
    // fails the test.
    try {
      HttpClientOptionsFor(options);
      ADD_FAILURE() << "accepted";
    } catch (const ConfigFileError& error) {
      // Each refusal starts with the file's name, so joining it to the folder gives the full path
      // followed by the reason, as in "<folder>/empty.pem: expected PEM certificates".
      EXPECT_THAT(error.what(), HasSubstr((folder / c.refusal).string()));
    }
  }
  // A bundle holds no secret: others may read it.
  const fs::path shared = Write("shared.pem", pem);
  // The mode is set explicitly, so the umask of the test run does not decide whether others can
  // read the file.
  ASSERT_EQ(::chmod(shared.c_str(), 0644), 0);
  EXPECT_EQ(ReadCaFile(shared), pem);
}

}  // namespace
}  // namespace apps
