// Proves the loopback test server with a bare libcurl client; the signatures the test computes
// come from the client's Hasher, the server's from its own digest code.
#include "support/loopback_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "core/models/network/hasher.h"
#include "support/self_signed_certificate.h"
#include "support/temp_folder.h"

namespace test_support {
namespace {

using core::Hasher;

constexpr char kRequestPreSeed[] = "0123456789abcdef0123456789abcdef";
constexpr char kResponsePreSeed[] = "fedcba9876543210fedcba9876543210";

struct CurlReply {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string body;
  std::vector<std::string> headers;  // raw lines of the final reply
};

struct CurlRequest {
  std::string url{};
  std::vector<std::string> headers{};
  std::string body{};
  bool get = false;
  std::string trustedPem{};  // the only CA trusted for https
};

size_t AppendBody(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

size_t AppendHeader(char* data, size_t size, size_t count, void* target) {
  auto& lines = *static_cast<std::vector<std::string>*>(target);
  std::string line(data, size * count);
  if (line.starts_with("HTTP/")) {
    lines.clear();  // a new reply (after 100 Continue) starts over
  }
  lines.push_back(line.substr(0, line.find("\r\n")));
  return size * count;
}

CurlReply Send(const CurlRequest& request) {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  EXPECT_TRUE(initialised);
  CurlReply reply;
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  for (const auto& header : request.headers) {
    headers = curl_slist_append(headers, header.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 20000L);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (!request.get) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  }
  curl_blob trusted{const_cast<char*>(request.trustedPem.data()), request.trustedPem.size(),
                    CURL_BLOB_COPY};
  if (!request.trustedPem.empty()) {
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &trusted);
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, AppendHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply.headers);
  reply.code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  return reply;
}

// A game request signed as the client signs it.
CurlRequest GameRequest(const LoopbackServer& server, const std::string& method,
                        const std::string& json, std::vector<std::string> extraHeaders = {}) {
  const std::string seed = method + "user-1" + "key-1";
  CurlRequest request{
      .url = server.GameUrl(),
      .headers = {"server-method: " + method, "client-ver: 104", "client-type: 2",
                  "signin-userId: user-1", "signin-authKey: key-1", "signin-authSeed: seed-1",
                  "sign-code: " + Hasher::GetMd5(kRequestPreSeed + json + seed),
                  "Content-Type: text/html"},
      .body = json,
      .trustedPem = server.CertificatePem()};
  request.headers.insert(request.headers.end(), extraHeaders.begin(), extraHeaders.end());
  return request;
}

std::string SignedReply(const std::string& method, const std::string& json) {
  return json + "!" + Hasher::GetMd5(kResponsePreSeed + json + method + "user-1" + "key-1");
}

class LoopbackServerTest : public ::testing::Test {
 protected:
  LoopbackServer::Options Seeds(bool tls = false) {
    return {.requestPreSeed = kRequestPreSeed, .responsePreSeed = kResponsePreSeed, .tls = tls};
  }

  // Answers "Scene.UseBed" with {"n":<calls so far>}.
  void ServeUseBed(LoopbackServer& server) {
    server.On("Scene.UseBed", [this](const ReceivedRequest&) {
      return Reply::Json("{\"n\":" + std::to_string(++_calls) + "}");
    });
  }

  std::atomic<int> _calls{0};
};

TEST_F(LoopbackServerTest, SignedGameRequestGetsASignedReplyAndIsRecordedInOrder) {
  LoopbackServer server(Seeds());
  std::string seenMethod;
  server.On("Scene.UseBed", [&](const ReceivedRequest& request) {
    seenMethod = request.serverMethod + " " + request.body;
    return Reply{.text = "{\"ok\":true}", .headers = {{"user-agreement-token", "t-1"}}};
  });

  const auto reply = Send(GameRequest(server, "Scene.UseBed", "{\"id\":5}"));

  ASSERT_EQ(reply.code, CURLE_OK);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, SignedReply("Scene.UseBed", "{\"ok\":true}"));
  EXPECT_NE(std::find(reply.headers.begin(), reply.headers.end(), "user-agreement-token: t-1"),
            reply.headers.end());
  EXPECT_EQ(seenMethod, "Scene.UseBed {\"id\":5}");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/segment.ashx");
  EXPECT_EQ(requests[0].body, "{\"id\":5}");
  std::vector<std::string> names;
  for (const auto& [name, value] : requests[0].headers) {
    if (name != "Host" && name != "Accept" && name != "Accept-Encoding" &&
        name != "Content-Length") {
      names.push_back(name);
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"server-method", "client-ver", "client-type",
                                             "signin-userId", "signin-authKey", "signin-authSeed",
                                             "sign-code", "Content-Type"}));
  EXPECT_EQ(requests[0].Header("SIGNIN-AUTHSEED"), "seed-1");
  EXPECT_EQ(requests[0].Header("retry-number"), std::nullopt);
}

TEST_F(LoopbackServerTest, WrongSignCodeIsAnsweredWithAFaultAndReachesNoHandler) {
  LoopbackServer server(Seeds());
  ServeUseBed(server);
  auto request = GameRequest(server, "Scene.UseBed", "{\"id\":5}");
  request.body = "{\"id\":6}";  // signed over another body

  const auto reply = Send(request);

  ASSERT_EQ(reply.code, CURLE_OK);
  EXPECT_EQ(reply.body, "e{\"c\":-200,\"m\":\"Invalid sign-code\"}");
  EXPECT_EQ(_calls, 0);
}

TEST_F(LoopbackServerTest, FaultRepliesAreEscapedAndUnsigned) {
  LoopbackServer server(Seeds());
  server.On("Scene.UseBed",
            [](const ReceivedRequest&) { return Reply::Fault(9, "say \"no\"\\\n"); });
  EXPECT_EQ(Send(GameRequest(server, "Scene.UseBed", "")).body,
            "e{\"c\":9,\"m\":\"say \\\"no\\\"\\\\\\u000a\"}");
  EXPECT_EQ(Send(GameRequest(server, "Other.Method", "")).body,
            "e{\"c\":0,\"m\":\"No handler for Other.Method\"}");
}

TEST_F(LoopbackServerTest, DroppedAttemptFailsAndTheRetryGetsTheStoredReply) {
  // A closed connection reads as an empty reply; a reset one as a receive error.
  const std::pair<Drop, CURLcode> drops[] = {{Drop::Close, CURLE_GOT_NOTHING},
                                             {Drop::Reset, CURLE_RECV_ERROR}};
  for (const auto& [drop, failure] : drops) {
    SCOPED_TRACE(static_cast<int>(drop));
    LoopbackServer server(Seeds());
    ServeUseBed(server);
    _calls = 0;
    server.Script({.drop = drop});

    const auto first = Send(GameRequest(server, "Scene.UseBed", "{}", {"request-id: 7"}));
    EXPECT_EQ(first.code, failure);
    EXPECT_EQ(first.status, 0);

    const auto retry =
        Send(GameRequest(server, "Scene.UseBed", "{}", {"request-id: 7", "retry-number: 1"}));
    ASSERT_EQ(retry.code, CURLE_OK);
    EXPECT_EQ(retry.body, SignedReply("Scene.UseBed", "{\"n\":1}"));
    EXPECT_EQ(server.RequestCount("7"), 2u);

    const auto other = Send(GameRequest(server, "Scene.UseBed", "{}", {"request-id: 8"}));
    EXPECT_EQ(other.body, SignedReply("Scene.UseBed", "{\"n\":2}"));
    EXPECT_EQ(_calls, 2);
  }
}

TEST_F(LoopbackServerTest, StallAndDelayHoldTheReplyUntilReleased) {
  for (const Behaviour& held :
       {Behaviour{.stall = true}, Behaviour{.delay = LoopbackServer::kMaxDelay}}) {
    LoopbackServer server(Seeds());
    ServeUseBed(server);
    server.Script(held);
    auto pending = std::async(std::launch::async,
                              [&] { return Send(GameRequest(server, "Scene.UseBed", "{}")); });

    ASSERT_TRUE(server.WaitForHeld(1));
    EXPECT_EQ(server.Requests().size(), 1u);  // recorded while held
    if (held.stall) {
      EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    }
    server.Release();

    const auto reply = pending.get();
    EXPECT_EQ(reply.code, CURLE_OK);
    EXPECT_EQ(reply.body, SignedReply("Scene.UseBed", "{\"n\":1}"));
    _calls = 0;
  }
  LoopbackServer server(Seeds());
  EXPECT_THROW(server.Script({.delay = LoopbackServer::kMaxDelay + std::chrono::milliseconds(1)}),
               std::invalid_argument);
}

TEST_F(LoopbackServerTest, AFileBodyHeldHalfWayGoesOnWhenReleased) {
  LoopbackServer server(Seeds());
  std::vector<std::uint8_t> file(1000);
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i % 251);
  server.PutFile("/files/a.bin", file);
  server.ScriptFile("/files/a.bin", Behaviour{.holdAfter = 300});
  auto pending = std::async(std::launch::async, [&] {
    return Send({.url = server.BaseUrl() + "/files/a.bin", .get = true});
  });

  ASSERT_TRUE(server.WaitForHeld(1));
  EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  server.Release();
  const auto reply = pending.get();
  ASSERT_EQ(reply.code, CURLE_OK);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, std::string(file.begin(), file.end())) << "the whole body, once";
}

// `size` bytes that do not repeat within a MiB, different for each `seed`.
std::string ServedFileBytes(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  std::uint32_t state = seed * 2654435761U + 1U;
  for (char& byte : bytes) {
    state = state * 1664525U + 1013904223U;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

void WriteServedFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A folder's files are read whole for each request: large ones byte for byte, empty ones empty,
// a file written anew between requests as it is now; a missing name and a link out of the
// folder are 404.
TEST_F(LoopbackServerTest, FolderFilesAreServedWholeAsTheyAreAtEachRequest) {
  LoopbackServer server(Seeds());
  TempFolder folder;
  const std::string large = ServedFileBytes(std::size_t{3} << 20, 1);
  WriteServedFile(folder / "large.bin", large);
  WriteServedFile(folder / "empty.bin", "");
  WriteServedFile(folder / "changing.bin", "first");
  TempFolder outside;
  WriteServedFile(outside / "secret.bin", "secret");
  std::filesystem::create_symlink(outside / "secret.bin", folder / "link.bin");
  server.ServeFiles("/cdn", folder.Path());
  const auto fetch = [&](const std::string& name) {
    return Send({.url = server.BaseUrl() + "/cdn/" + name, .get = true});
  };

  struct Case {
    const char* name;
    long status;
    std::string body;
  };
  const Case cases[] = {
      {"large.bin", 200, large},      {"empty.bin", 200, ""},
      {"changing.bin", 200, "first"}, {"missing.bin", 404, "Not Found"},
      {"link.bin", 404, "Not Found"},
  };
  for (const Case& c : cases) {
    const CurlReply reply = fetch(c.name);
    ASSERT_EQ(reply.code, CURLE_OK) << c.name;
    EXPECT_EQ(reply.status, c.status) << c.name;
    EXPECT_TRUE(reply.body == c.body) << c.name << ": " << reply.body.size() << " bytes";
  }
  WriteServedFile(folder / "changing.bin", "second, longer");
  EXPECT_EQ(fetch("changing.bin").body, "second, longer");
}

// Each connection reads its file on its own: while one large file's body is held half-way,
// another connection gets a large file of the same folder whole, and the held one ends whole.
TEST_F(LoopbackServerTest, ALargeFileOnOneConnectionDoesNotHoldUpAnotherConnectionsFile) {
  LoopbackServer server(Seeds());
  TempFolder folder;
  const std::string first = ServedFileBytes(std::size_t{2} << 20, 2);
  const std::string second = ServedFileBytes(std::size_t{2} << 20, 3);
  WriteServedFile(folder / "first.bin", first);
  WriteServedFile(folder / "second.bin", second);
  server.ServeFiles("/cdn", folder.Path());
  server.ScriptFile("/cdn/first.bin", Behaviour{.holdAfter = std::size_t{1} << 20});
  auto held = std::async(std::launch::async, [&] {
    return Send({.url = server.BaseUrl() + "/cdn/first.bin", .get = true});
  });
  ASSERT_TRUE(server.WaitForHeld(1));

  const CurlReply other = Send({.url = server.BaseUrl() + "/cdn/second.bin", .get = true});
  ASSERT_EQ(other.code, CURLE_OK);
  EXPECT_EQ(other.status, 200);
  EXPECT_TRUE(other.body == second) << other.body.size() << " bytes";
  EXPECT_EQ(held.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

  server.Release();
  const CurlReply released = held.get();
  ASSERT_EQ(released.code, CURLE_OK);
  EXPECT_TRUE(released.body == first) << released.body.size() << " bytes";
  EXPECT_EQ(server.PeakFileRequestsInFlight(), 2U);
}

TEST_F(LoopbackServerTest, StopEndsAStalledConnection) {
  LoopbackServer server(Seeds());
  ServeUseBed(server);
  server.Script({.stall = true});
  auto pending = std::async(std::launch::async,
                            [&] { return Send(GameRequest(server, "Scene.UseBed", "{}")); });
  ASSERT_TRUE(server.WaitForHeld(1));
  server.Stop();
  EXPECT_NE(pending.get().code, CURLE_OK);
}

// Little-endian UTF-16 of an ASCII text.
std::string Utf16Le(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST_F(LoopbackServerTest, RepliesAreShapedAsScripted) {
  const std::string cyrillic = "{\"n\":\"\xd0\x96\"}";  // U+0416 in UTF-8
  struct Case {
    const char* name;
    Behaviour behaviour;
    std::string json;
    long status;
    std::string body;    // as received, after curl's gzip decoding
    std::string header;  // a reply header line that must be present
  };
  const Case cases[] = {
      {"gzip",
       {.gzip = true},
       "{\"a\":1}",
       200,
       SignedReply("Scene.UseBed", "{\"a\":1}"),
       "Content-Encoding: gzip"},
      {"bad signature",
       {.badSignature = true},
       "{\"a\":1}",
       200,
       "{\"a\":1}!" + Hasher::GetMd5(std::string(kResponsePreSeed) + "{\"a\":1}" + "Scene.UseBed" +
                                     "user-1" + "key-1" + "?"),
       "Content-Type: text/html"},
      {"utf-8 byte-order mark",
       {.byteOrderMark = true},
       "{\"a\":1}",
       200,
       "\xEF\xBB\xBF" + SignedReply("Scene.UseBed", "{\"a\":1}"),
       ""},
      {"windows-1251",
       {.contentType = "text/html; charset=windows-1251", .encoding = "WINDOWS-1251"},
       cyrillic,
       200,
       "{\"n\":\"\xC6\"}!" + SignedReply("Scene.UseBed", cyrillic).substr(cyrillic.size() + 1),
       "Content-Type: text/html; charset=windows-1251"},
      {"utf-16 with mark",
       {.contentType = "text/html; charset=utf-16", .encoding = "UTF-16LE", .byteOrderMark = true},
       "{\"a\":1}",
       200,
       "\xFF\xFE" + Utf16Le(SignedReply("Scene.UseBed", "{\"a\":1}")),
       ""},
      {"status 500",
       {.status = 500},
       "{\"a\":1}",
       500,
       SignedReply("Scene.UseBed", "{\"a\":1}"),
       ""},
      {"status 204", {.status = 204}, "{\"a\":1}", 204, "", ""},
      {"oversize",
       {.padTo = 3 * 1024 * 1024},
       "{\"a\":1}",
       200,
       SignedReply("Scene.UseBed", "{\"a\":1}" + std::string(3 * 1024 * 1024 - 7, ' ')),
       ""},
  };
  LoopbackServer server(Seeds());
  std::string json;
  server.On("Scene.UseBed", [&](const ReceivedRequest&) { return Reply::Json(json); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json = c.json;
    server.Script(c.behaviour);
    const auto reply = Send(GameRequest(server, "Scene.UseBed", "{}"));
    ASSERT_EQ(reply.code, CURLE_OK);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.body, c.body);
    if (!c.header.empty()) {
      EXPECT_NE(std::find(reply.headers.begin(), reply.headers.end(), c.header),
                reply.headers.end());
    }
  }
}

TEST_F(LoopbackServerTest, PlainRequestsNameTheirMethodByHeaderOrQuery) {
  LoopbackServer server(Seeds());
  server.On("Auth.Login", [](const ReceivedRequest& request) {
    return Reply::Json("{\"body\":\"" + request.body + "\"}");
  });

  const auto post = Send({.url = server.BaseUrl() + "/auth",
                          .headers = {"Content-Type: application/json", "client-ver: 104",
                                      "server-method: Auth.Login"},
                          .body = "x"});
  EXPECT_EQ(post.body, "{\"body\":\"x\"}");  // unsigned
  const auto get = Send({.url = server.BaseUrl() + "/auth?ver=104&method=Auth.Login", .get = true});
  EXPECT_EQ(get.body, "{\"body\":\"\"}");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[1].path, "/auth");
  EXPECT_EQ(requests[1].query, "ver=104&method=Auth.Login");
  EXPECT_EQ(requests[1].serverMethod, "Auth.Login");
}

TEST_F(LoopbackServerTest, PathRoutesTakePlainRequestsBelowTheirPrefixWithTheirStatus) {
  LoopbackServer server(Seeds());
  server.On("Auth.Login",
            [](const ReceivedRequest&) { return Reply::Json("{\"by\":\"method\"}"); });
  server.OnPath("/billing/", [](const ReceivedRequest& request) {
    Reply reply = Reply::Json("e{\"m\":\"" + request.path + "\"}");
    reply.status = 403;
    return reply;
  });
  server.OnPath("/billing/editor/",
                [](const ReceivedRequest&) { return Reply::Json("{\"by\":\"editor\"}"); });

  // The longest prefix wins over the shorter one and over the named method.
  const auto editor = Send({.url = server.BaseUrl() + "/billing/editor/start",
                            .headers = {"server-method: Auth.Login"},
                            .body = "{}"});
  EXPECT_EQ(editor.status, 200);
  EXPECT_EQ(editor.body, "{\"by\":\"editor\"}");
  const auto google = Send({.url = server.BaseUrl() + "/billing/google/start", .body = "{}"});
  EXPECT_EQ(google.status, 403);
  EXPECT_EQ(google.body, "e{\"m\":\"/billing/google/start\"}");
  // A scripted status other than 200 stands over the handler's.
  server.Script({.status = 503});
  EXPECT_EQ(Send({.url = server.BaseUrl() + "/billing/editor/x", .body = "{}"}).status, 503);
  // Outside the prefixes the method decides.
  const auto other = Send({.url = server.BaseUrl() + "/billingx",
                           .headers = {"server-method: Auth.Login"},
                           .body = "{}"});
  EXPECT_EQ(other.body, "{\"by\":\"method\"}");
}

TEST_F(LoopbackServerTest, TlsHandshakeSucceedsOnlyWithTheGeneratedCertificateTrusted) {
  LoopbackServer server(Seeds(true));
  ServeUseBed(server);
  ASSERT_TRUE(server.GameUrl().starts_with("https://127.0.0.1:"));

  const auto trusted = Send(GameRequest(server, "Scene.UseBed", "{}"));
  ASSERT_EQ(trusted.code, CURLE_OK);
  EXPECT_EQ(trusted.body, SignedReply("Scene.UseBed", "{\"n\":1}"));

  auto untrusted = GameRequest(server, "Scene.UseBed", "{}");
  untrusted.trustedPem = test_support::SelfSignedCertificate::Generate().certificatePem;
  EXPECT_EQ(Send(untrusted).code, CURLE_PEER_FAILED_VERIFICATION);
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace test_support
