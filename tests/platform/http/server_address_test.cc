/*
 * Checks how a URL's text becomes the address of its server and how a cache shares the parsed
 * addresses. Parse lower-cases the scheme and host, fills in the port and drops user info, path,
 * query and fragment; a text it refuses throws base::ArgumentException. The cache goes by the URL
 * text as given, not by the server, and stays within the capacity passed to its constructor, also
 * while several threads use it.
 */
#include "platform/http/server_address.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"

namespace platform::http {
namespace {

TEST(ServerAddressTest, ReadsSchemeHostAndPortWithTheDefaultsFilledIn) {
  struct Case {
    const char* url;
    const char* key;
    const char* host;
  };
  const Case cases[] = {
      {"HTTP://LocalHost/x?y", "http://localhost:80", "localhost"},
      {"https://127.0.0.1:8443", "https://127.0.0.1:8443", "127.0.0.1"},
      {"https://Seg0.Test/segment.ashx", "https://seg0.test:443", "seg0.test"},
      {"http://[::1]:8080/a", "http://[::1]:8080", "[::1]"},
      {"http://user:pw@host.test:81/a#f", "http://host.test:81", "host.test"},
  };
  for (const auto& c : cases) {
    const ServerAddress address = ServerAddress::Parse(c.url);
    EXPECT_EQ(address.key, c.key) << c.url;
    EXPECT_EQ(address.host, c.host) << c.url;
  }
  // Besides other schemes and missing hosts, a space or line break after the host is refused,
  // although the path is no part of the key.
  for (const char* refused : {"ftp://127.0.0.1/", "file:///etc/passwd", "http://", "http:///plain",
                              "http:/127.0.0.1/plain", "HTTPS:///x", "http://host/a b",
                              "http://host/a\r\nX: 1", "host.test/x", ""}) {
    EXPECT_THROW(ServerAddress::Parse(refused), base::ArgumentException) << refused;
  }
}

TEST(ServerAddressTest, CacheParsesAUrlOnceAndKeepsNoRefusal) {
  ServerAddressCache cache;
  const auto first = cache.Find("http://seg0.test/segment.ashx");
  EXPECT_EQ(cache.Find("http://seg0.test/segment.ashx"), first);  // the same parse
  EXPECT_EQ(first->key, "http://seg0.test:80");
  // Another text of the same server is a URL of its own.
  EXPECT_NE(cache.Find("http://SEG0.test/segment.ashx"), first);
  for (int i = 0; i < 2; ++i) {
    EXPECT_THROW(cache.Find("http:///segment.ashx"), base::ArgumentException);
  }
  // The two spellings hold one entry each, and the two refused lookups added none.
  EXPECT_EQ(cache.Size(), 2U);
}

TEST(ServerAddressTest, CacheStaysWithinItsCapacity) {
  ServerAddressCache cache(4);
  std::vector<std::string> urls;
  for (int i = 0; i < 10; ++i) urls.push_back("http://host" + std::to_string(i) + ".test/x");
  for (const auto& url : urls) {
    EXPECT_EQ(cache.Find(url)->host, url.substr(7, 10));
    EXPECT_LE(cache.Size(), 4U);
  }
  // A URL still held is found again without taking a slot.
  const auto last = cache.Find(urls.back());
  EXPECT_EQ(cache.Find(urls.back()), last);
  EXPECT_LE(cache.Size(), 4U);
}

TEST(ServerAddressTest, CacheAnswersManyThreadsAlike) {
  ServerAddressCache cache(3);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        // Five servers compete for three slots, so entries come and go while other threads look
        // them up.
        const int server = (i + t) % 5;
        const auto address = cache.Find("https://s" + std::to_string(server) + ".test/x");
        if (address->key != "https://s" + std::to_string(server) + ".test:443") ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_LE(cache.Size(), 3U);
}

}  // namespace
}  // namespace platform::http
