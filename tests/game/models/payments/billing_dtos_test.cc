/*
 * Pins the JSON text of the billing records in both directions. Requests are filled in, serialised
 * and compared as whole strings, so key names, key order and left-out fields count as much as the
 * values. Replies go the other way, from literal text into records whose optional parts are
 * checked before they are read.
 */
#include "game/models/payments/billing_dtos.h"

#include <gtest/gtest.h>

#include <string>

#include "json/json_main.h"

namespace game {
namespace {

TEST(BillingDtosTest, TheStartBodyWritesItsKeysAndTheReplyReadsTheTransactionId) {
  StartPaymentRequestDto request;
  request.PaymentData.PriceId = 3;
  request.PaymentData.Amount = 1.99;
  request.PaymentData.Currency = "USD";
  request.GameData.UserSocialId = "social-1";
  request.AppKey = "app-key";
  request.SegmentId = 2;
  request.CustomData = R"({"t":100})";
  // CustomData is a string that happens to hold JSON, so it is written escaped inside quotes
  // instead of nested. No line here sets "m", so its 13 is the record's own default.
  EXPECT_EQ(json::ToJsonStr(request),
            R"({"pd":{"p":3,"a":1.99,"c":"USD","m":13},"gd":{"i":"social-1"},"ak":"app-key",)"
            R"("si":2,"cd":"{\"t\":100}"})");

  const auto reply = json::FromJsonStr<StartPaymentResponseDto>(
      R"({"txId":"0f8fad5b-d9cb-469f-a165-70867728950e"})");
  ASSERT_TRUE(reply && reply->BillingTransactionId);
  EXPECT_EQ(reply->BillingTransactionId->ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
  // An empty object still parses: the reply exists but its id is unset, so a caller has to test
  // the id separately from the parse.
  const auto empty = json::FromJsonStr<StartPaymentResponseDto>("{}");
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->BillingTransactionId);
}

TEST(BillingDtosTest, EachStoresProcessBodyWritesItsKeys) {
  GoogleRequestDto google;
  google.AppBundleName = "com.velmora.survival";
  google.UserSocialId = "social-1";
  google.AppKey = "k";
  google.Purchases = {{"{\"orderId\":\"GPA.1\"}", "sig", "1990000", "USD", "GPA.1"}};
  EXPECT_EQ(json::ToJsonStr(google),
            R"({"a":"com.velmora.survival","us":"social-1","ak":"k","p":[{"d":"{\"orderId\":)"
            R"(\"GPA.1\"}","s":"sig","a":"1990000","c":"USD","orderId":"GPA.1"}]})");

  AppleRequestDto apple;
  apple.ReceiptData = "receipt";
  apple.Purchases = {{"crystals_1", "1000", "{}", 1700, "1.99", "USD"}};
  EXPECT_EQ(json::ToJsonStr(apple),
            R"({"d":"receipt","p":[{"p":"crystals_1","t":"1000","dp":"{}","pd":1700,"a":"1.99",)"
            R"("c":"USD"}]})");

  RequestDtoEditor editor;
  editor.ProductId = "crystals_1";
  editor.TransactionId = "tx";
  EXPECT_EQ(json::ToJsonStr(editor), R"({"p":"crystals_1","t":"tx"})");
}

TEST(BillingDtosTest, TheProcessReplyReadsResultsByNumberAndNamesThemForMessages) {
  const auto reply = json::FromJsonStr<ProcessPaymentResponseDto>(
      R"({"p":[{"i":"GPA.1","r":1},{"i":"GPA.2","r":4},{"i":"GPA.3","r":7}],"d":"x"})");
  ASSERT_TRUE(reply && reply->Results);
  ASSERT_EQ(reply->Results->size(), 3U);
  EXPECT_EQ(reply->Results->at(0).PurchaseResult, PurchaseResult::SuccessSendToGs);
  EXPECT_EQ(reply->Results->at(1).PurchaseResult, PurchaseResult::Duplicate);
  EXPECT_EQ(ToString(reply->Results->at(1).PurchaseResult), "Duplicate");
  // 7 survives parsing although it has no name, and its text falls back to the number, while 4
  // gives "Duplicate" as text and 4 again as JSON.
  EXPECT_EQ(ToString(reply->Results->at(2).PurchaseResult), "7");
  EXPECT_EQ(json::ToJsonStr(reply->Results->at(1).PurchaseResult), "4");
}

}  // namespace
}  // namespace game
