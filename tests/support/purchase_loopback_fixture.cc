/*
 * Carries the client's billing requests over real HTTP to the local server and hands the replies
 * to the fake commands that wait for them. The constructor signs the guest in, keeps the session
 * and gives the fixture an empty player that the full update then fills. Post is the shared way to
 * the server and blocks the test's thread until an outcome or the time limit. Buy and Process post
 * the newest fake request and answer it with what came back, and Process can also have the
 * connection closed to lose the reply.
 */
#include "support/purchase_loopback_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/transactions/user_transactions_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/payments/payment_cmds.h"
#include "json/json_main.h"
#include "support/modules_user.h"
#include "support/stand_in_billing.h"

namespace game::test {
namespace {

constexpr int32_t kLoopbackPurchasePriceId = 1;  // "crystals_100"
constexpr const char* kLoopbackPurchaseProcessPath = "/billing/google/process";
// A loopback exchange is real I/O: bounded.
constexpr std::chrono::seconds kLoopbackPurchaseWait{10};

}  // namespace

PurchaseLoopbackTest::PurchaseLoopbackTest() : PaymentsFixture([this] { return MakePlugin(); }) {
  PutBillingPlayer(guest.SocialId(), test_support::StandInBilling::AppKey());
  game.Route("AutoRefresh");
  const Exchange signedIn = Post("/user", "{}", {{"server-method", "SignIn"}});
  EXPECT_TRUE(signedIn.answered && signedIn.status == 200) << signedIn.body;
  // The session exists only after the sign-in; until then `_session` is empty and Post leaves its
  // header out.
  _session = KeptSession();
  NewPlayer(service);
  // Comes after NewPlayer, which replaces `data` and `user` with empty ones; Restart keeps the
  // same order.
  FullUpdate();
}

PurchaseLoopbackTest::Exchange PurchaseLoopbackTest::Post(
    const std::string& path, const std::string& body,
    const std::map<std::string, std::string>& gameHeaders) {
  platform::http::HttpRequestMessage request;
  request.url = game.Server().BaseUrl() + path;
  request.method = "POST";
  request.contentType = "application/json";
  request.body.emplace(body.begin(), body.end());
  for (const auto& [name, value] : gameHeaders) request.headers.emplace_back(name, value);
  // The guest's sign-in headers go only with calls that bring game headers; the billing posts
  // bring none and carry just their JSON.
  if (!gameHeaders.empty()) {
    request.headers.emplace_back("signin-userId", guest.SocialId());
    request.headers.emplace_back("signin-authKey", guest.GameAuthKey);
    if (!_session.empty()) request.headers.emplace_back("signin-session", _session);
  }
  // Shared with the callback, which may still run after the wait below has given up and this
  // function has returned.
  auto done = std::make_shared<std::promise<Exchange>>();
  std::future<Exchange> result = done->get_future();
  http.Send(std::move(request), [done](const platform::http::HttpResult& outcome) {
    Exchange exchange;
    // Without a response `answered` is not set, which is how a closed connection reaches the
    // caller.
    if (outcome.response) {
      exchange.answered = true;
      exchange.status = outcome.response->statusCode;
      exchange.body.assign(outcome.response->body.begin(), outcome.response->body.end());
    }
    done->set_value(std::move(exchange));
  });
  // A missing outcome fails the test after ten seconds instead of hanging it, and the caller gets
  // an unanswered Exchange.
  if (result.wait_for(kLoopbackPurchaseWait) != std::future_status::ready) {
    ADD_FAILURE() << "no outcome of the POST to " << path;
    return {};
  }
  return result.get();
}

void PurchaseLoopbackTest::Frames() {
  for (int i = 0; i < 3; ++i) {
    host->RunFrame(1.0f / 30);
    events->Drain();
  }
}

void PurchaseLoopbackTest::SignIn(PaymentService& payments) {
  auto billingData =
      json::FromJsonStr<ClientBillingData>(test_support::StandInBilling::BillingDataJson());
  ASSERT_TRUE(billingData.has_value());
  payments.SetBillingData(std::make_shared<ClientBillingData>(std::move(*billingData)));
  Frames();
}

void PurchaseLoopbackTest::NewPlayer(const std::shared_ptr<PaymentService>& payments) {
  _paymentsSlot.reset();
  _paymentsSlot.emplace(payments);
  // The old player is disposed before its replacement is made, and `model` is pointed at the new
  // one so that it does not go on using the disposed one.
  user->Dispose();
  data = std::make_shared<UserGameData>();
  user = std::make_shared<ModulesUser>(*model, data);
  model->player = user;
}

void PurchaseLoopbackTest::Buy() {
  auto price = service->Price(kLoopbackPurchasePriceId);
  ASSERT_TRUE(price.has_value());
  const size_t startedBefore = Billing<StartPaymentRequestDto, StartPaymentResponseDto>().size();
  auto cmd = std::make_shared<StartPaymentCmd>(
      *price, ClientCustomData::DefaultPayment(PurchaseReason{}, std::nullopt));
  cmd->Execute();
  auto starts = Billing<StartPaymentRequestDto, StartPaymentResponseDto>();
  ASSERT_EQ(starts.size(), startedBefore + 1);
  const Exchange started =
      Post("/billing/google/start", json::ToJsonStr(starts.back()->input->Value));
  ASSERT_TRUE(started.answered && started.status == 200) << started.body;
  Reply<StartPaymentRequestDto, StartPaymentResponseDto>(
      *starts.back(), json::FromJsonStr<StartPaymentResponseDto>(started.body));
  Frames();
}

std::vector<PurchaseInfo> PurchaseLoopbackTest::Process(bool dropReply) {
  auto calls = Billing<GoogleRequestDto, ProcessPaymentResponseDto>();
  // An EXPECT with an early return, since gtest's ASSERT macros work only in functions that return
  // void.
  EXPECT_FALSE(calls.empty());
  if (calls.empty()) return {};
  // The server's own list of answers shows that the call arrived even if its reply is lost: with
  // one answer before, there must be two after.
  const size_t answeredBefore = billing.Answers(kLoopbackPurchaseProcessPath).size();
  // Must be scripted before the post, as it decides how the server treats that exchange.
  if (dropReply) game.Server().Script({.drop = test_support::Drop::Close});
  const Exchange processed =
      Post(kLoopbackPurchaseProcessPath, json::ToJsonStr(calls.back()->input->Value));
  // The billing server judged the call either way.
  const auto answers = billing.Answers(kLoopbackPurchaseProcessPath);
  EXPECT_EQ(answers.size(), answeredBefore + 1);
  if (answers.size() != answeredBefore + 1) return {};
  EXPECT_EQ(answers.back().status, 200) << answers.back().body;
  // Read from the server's record and not from the reply, so the verdict is known in the dropped
  // case too.
  const auto judged = json::FromJsonStr<ProcessPaymentResponseDto>(answers.back().body);
  if (dropReply) {
    EXPECT_FALSE(processed.answered);
    Drop(*calls.back());
  } else {
    EXPECT_TRUE(processed.answered && processed.status == 200) << processed.body;
    Reply<GoogleRequestDto, ProcessPaymentResponseDto>(
        *calls.back(), json::FromJsonStr<ProcessPaymentResponseDto>(processed.body));
  }
  Frames();
  return judged && judged->Results ? *judged->Results : std::vector<PurchaseInfo>{};
}

std::shared_ptr<PaymentService> PurchaseLoopbackTest::Restart() {
  auto restarted = PaymentService::Create([this] { return MakePlugin(); });
  restarted->Initialize().Wait();
  _restartedSlot.reset();
  _restartedSlot.emplace(restarted);
  // The player starts empty again and is filled by the update, so its crystals and orders
  // afterwards are what the server holds, not leftovers of the earlier run. Billing data is not
  // set here; that takes SignIn.
  NewPlayer(restarted);
  FullUpdate();
  return restarted;
}

double PurchaseLoopbackTest::ClientCrystals() const {
  const ISpAccountWrapperReadonly* account = user->Account();
  // -1 tells a missing account from one that holds 0 crystals.
  return account ? account->Resources().Crystals : -1;
}

std::vector<std::string> PurchaseLoopbackTest::ClientOrders() const {
  std::vector<std::string> orders;
  for (const auto& transaction : Transactions()) {
    // A null entry is skipped, but a transaction without a client id still counts, listed as
    // "(none)".
    if (transaction) orders.push_back(transaction->ClientTransactionId.value_or("(none)"));
  }
  return orders;
}

}  // namespace game::test
