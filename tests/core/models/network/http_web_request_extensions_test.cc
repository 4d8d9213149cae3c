#include "core/models/network/http_web_request_extensions.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/http/http_client.h"

namespace core {
namespace {

using Ext = HttpWebRequestExtensions;

TEST(HttpWebRequestExtensionsTest, ValuesAreWrittenOnceAndReadThroughTheInnerChain) {
  auto inner = std::make_exception_ptr(base::InvalidOperationException("inner"));
  auto outer = std::make_exception_ptr(base::InvalidOperationException("outer", inner));
  Ext::WriteRetryNumber(2, inner);
  Ext::WriteRetryNumber(5, inner);  // already there: kept
  Ext::WriteElapsedMilliseconds(40, outer);
  EXPECT_EQ(Ext::TryReadRetryNumber(outer), 2);
  EXPECT_EQ(Ext::TryReadRetryNumber(inner), 2);
  EXPECT_EQ(Ext::TryReadElapsedMilliseconds(outer), 40);
  EXPECT_FALSE(Ext::TryReadElapsedMilliseconds(inner).has_value());
  EXPECT_FALSE(Ext::TryReadUsedIPs(outer).has_value());
  // A key holding a value of another type reads as nothing.
  ExceptionData::TryAdd(outer, Ext::UsingIpAddresses, int32_t{1});
  EXPECT_FALSE(Ext::TryReadUsingIPs(outer).has_value());
  EXPECT_THROW(Ext::TryReadRetryNumber(nullptr), base::ArgumentNullException);
}

TEST(HttpWebRequestExtensionsTest, AddressesOfTheServerAreWritten) {
  platform::http::HttpClient client;
  auto e = std::make_exception_ptr(base::InvalidOperationException("failed"));
  Ext::WriteIPs(client, "http://127.0.0.1:9/x", e, true);
  EXPECT_EQ(Ext::TryReadUsedIPs(e), std::vector<std::string>());
  EXPECT_EQ(Ext::TryReadUsingIPs(e), std::vector<std::string>());
  EXPECT_EQ(Ext::TryReadAllIPs(e), std::vector<std::string>{"127.0.0.1"});
  EXPECT_THROW(Ext::WriteIPs(client, "http://127.0.0.1/", nullptr, true),
               base::ArgumentNullException);
}

TEST(HttpWebRequestExtensionsTest, TheTableForgetsTheOldestEntries) {
  auto first = std::make_exception_ptr(base::InvalidOperationException("first"));
  Ext::WriteRetryNumber(1, first);
  for (size_t i = 0; i < ExceptionData::kMaxEntries; ++i) {
    Ext::WriteRetryNumber(1, std::make_exception_ptr(base::InvalidOperationException("later")));
  }
  EXPECT_FALSE(Ext::TryReadRetryNumber(first).has_value());
}

}  // namespace
}  // namespace core
