#include "support/purchase_end_to_end_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/models/payments/payment_cmds.h"
#include "json/json_main.h"

namespace game::test {
namespace {

using ::testing::SizeIs;

// The billing server's answer to a request, parsed as the client's reply record.
template <class TIn, class TOut>
std::optional<TOut> JudgedByStandIn(test_support::StandInBilling& standIn,
                                    const BillingFakeCmd<TIn, TOut>& network,
                                    const std::string& path) {
  const auto answer = standIn.Handle(path, json::ToJsonStr(network.input->Value));
  EXPECT_EQ(answer.status, 200) << answer.body;
  return json::FromJsonStr<TOut>(answer.body);
}

}  // namespace

EndToEndPurchaseHost::EndToEndPurchaseHost()
    : test_support::StoreRoadHost(test_support::StandInBilling::CrystalPack()) {}

PurchaseEndToEndTest::PurchaseEndToEndTest() : PaymentsFixture([this] { return MakePlugin(); }) {
  PutBillingPlayer(standIn.SocialId(), test_support::StandInBilling::AppKey());
}

void PurchaseEndToEndTest::Frames() {
  for (int i = 0; i < 3; ++i) {
    // The queue is drained after each frame, so what one frame posts is handled before the next;
    // three frames make 0.1 s of host time.
    host->RunFrame(1.0f / 30);
    events->Drain();
  }
}

void PurchaseEndToEndTest::SignIn(PaymentService& payments) {
  auto data = json::FromJsonStr<ClientBillingData>(test_support::StandInBilling::BillingDataJson());
  ASSERT_TRUE(data.has_value());
  payments.SetBillingData(std::make_shared<ClientBillingData>(std::move(*data)));
  Frames();
}

void PurchaseEndToEndTest::FullUpdate() { SetTransactions(standIn.CreditedOrders()); }

void PurchaseEndToEndTest::Buy() {
  auto price = service->Price(kEndToEndPriceId);
  ASSERT_TRUE(price.has_value());
  // Counting first lets Buy run more than once in a test: after one earlier start, exactly two are
  // expected.
  const size_t startedBefore = Billing<StartPaymentRequestDto, StartPaymentResponseDto>().size();
  auto cmd = std::make_shared<StartPaymentCmd>(
      *price, ClientCustomData::DefaultPayment(PurchaseReason{}, std::nullopt));
  cmd->Execute();
  auto starts = Billing<StartPaymentRequestDto, StartPaymentResponseDto>();
  ASSERT_THAT(starts, SizeIs(startedBefore + 1));
  Reply<StartPaymentRequestDto, StartPaymentResponseDto>(
      *starts.back(), JudgedByStandIn<StartPaymentRequestDto, StartPaymentResponseDto>(
                          standIn, *starts.back(), "/billing/google/start"));
  Frames();
}

std::vector<PurchaseInfo> PurchaseEndToEndTest::Process(bool dropReply) {
  auto calls = Billing<GoogleRequestDto, ProcessPaymentResponseDto>();
  EXPECT_FALSE(calls.empty());
  if (calls.empty()) return {};
  // Judged before the drop is considered: with `dropReply` the server has already acted on the
  // purchase, and only the client does not learn of it.
  auto judged = JudgedByStandIn<GoogleRequestDto, ProcessPaymentResponseDto>(
      standIn, *calls.back(), "/billing/google/process");
  if (dropReply) {
    Drop(*calls.back());
  } else {
    Reply<GoogleRequestDto, ProcessPaymentResponseDto>(*calls.back(), judged);
  }
  Frames();
  // Returns the server's verdict, even when the client never received it.
  return judged && judged->Results ? *judged->Results : std::vector<PurchaseInfo>{};
}

void PurchaseEndToEndTest::LoseProcessCall() {
  auto calls = Billing<GoogleRequestDto, ProcessPaymentResponseDto>();
  ASSERT_FALSE(calls.empty());
  Drop(*calls.back());
  Frames();
}

std::shared_ptr<PaymentService> PurchaseEndToEndTest::Restart() {
  auto restarted = PaymentService::Create([this] { return MakePlugin(); });
  restarted->Initialize().Wait();
  return restarted;
}

void PurchaseEndToEndTest::ExpectRefusedWith(PaymentService& restarted, PurchaseResult result) {
  SignIn(restarted);
  const auto results = Process();
  ASSERT_THAT(results, ::testing::SizeIs(1));
  EXPECT_EQ(results[0].PurchaseResult, result);
  // Exactly one new report is accepted, ending in the number of `result`.
  EXPECT_THAT(NewReports(), ::testing::ElementsAre("Billing:ProcessPayment -1009 " +
                                                   std::to_string(static_cast<int32_t>(result))));
}

}  // namespace game::test
