/*
 * Feeds named text messages to IosPaymentsReceiver and checks which IPaymentEventsProcessor
 * callback each one causes. A recording processor turns every callback into a short string, so a
 * single ordered list shows which callback ran, in what order and with what. The second test skips
 * the processor and calls the static MakeFaultDto directly, comparing the error's code, message
 * and attached exception.
 */
#include "plugins/payments/ios_payments_receiver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plugins {
namespace {

using ::testing::ElementsAre;

// Journals each callback with its code or list size.
class RecordingIosProcessor final : public IPaymentEventsProcessor {
 public:
  std::vector<std::string> calls;
  std::optional<std::vector<Purchase>> purchases;

  void OnInitCompleteSuccess() override { calls.emplace_back("OnInitCompleteSuccess"); }
  void OnInitFailed(const PaymentError& error) override { Error("OnInitFailed", error); }
  void OnStoreProductsLoadSuccess(const std::optional<std::vector<Product>>& list) override {
    calls.push_back("OnStoreProductsLoadSuccess" + Count(list));
  }
  void OnStorePurchasesLoadSuccess(const std::optional<std::vector<Purchase>>& list) override {
    calls.push_back("OnStorePurchasesLoadSuccess" + Count(list));
  }
  void OnStoreLoadFailed(const PaymentError& error) override { Error("OnStoreLoadFailed", error); }
  void OnPurchasesSuccess(const std::optional<std::vector<Purchase>>& list) override {
    calls.push_back("OnPurchasesSuccess" + Count(list));
    // The journal keeps just the size of a list, so the purchases are copied here for the check on
    // the order id.
    purchases = list;
  }
  void OnPurchaseFailed(const PaymentError& error) override { Error("OnPurchaseFailed", error); }
  void OnConsumeSuccess() override { calls.emplace_back("OnConsumeSuccess"); }
  void OnConsumeFailed(const PaymentError& error) override { Error("OnConsumeFailed", error); }
  void OnErrorOccurred(const PaymentError& error) override { Error("OnErrorOccurred", error); }

 private:
  template <class T>
  static std::string Count(const std::optional<std::vector<T>>& list) {
    // A missing list gives "(none)" and an empty one "(0)", so the two can't be confused in the
    // journal.
    return list ? "(" + std::to_string(list->size()) + ")" : "(none)";
  }
  void Error(const std::string& name, const PaymentError& error) {
    // Code and message are joined by a bar: code -1002 with "owned" reads
    // "OnPurchaseFailed(-1002|owned)", and an empty message leaves nothing after the bar.
    calls.push_back(name + "(" + std::to_string(static_cast<int32_t>(error.Code)) + "|" +
                    error.Message + ")");
  }
};

std::string IosExceptionMessage(const std::exception_ptr& error) {
  // Rethrowing a null exception_ptr is undefined behaviour, so the empty case has to return before
  // the try.
  if (!error) return "none";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  }
}

TEST(IosPaymentsReceiverTest, MessagesBecomeCallbacksAndUnreadableListsBecomeNone) {
  auto processor = std::make_shared<RecordingIosProcessor>();
  IosPaymentsReceiver receiver;
  receiver.Processor = processor;
  receiver.ReceiveMessage("OnInitCompleteSuccess", "");
  receiver.ReceiveMessage("OnProductsLoadSuccess", R"({"pd":[{"i":"a"},{"i":"b"}]})");
  // Empty text and broken JSON still reach the success callbacks; the list is then absent instead
  // of the message being turned into a failure.
  receiver.ReceiveMessage("OnProductsLoadSuccess", "");
  receiver.ReceiveMessage("OnPurchasesLoadSuccess", "{not json");
  receiver.ReceiveMessage("OnPurchaseSuccess", R"({"pr":[{"orderId":"o-1","productId":"a"}]})");
  receiver.ReceiveMessage("OnInventoryLoadFailed", "no network");
  // A cancel arrives as OnPurchaseFailed with code -1001, and its payload is dropped: the journal
  // shows an empty message.
  receiver.ReceiveMessage("OnUserCancelPurchase", "ignored");
  // The "i" value 2 decides the code, -1002; the 99 in "c" shows up nowhere in the callback.
  receiver.ReceiveMessage("OnPurchaseFailed", R"({"i":2,"c":99,"m":"owned"})");
  receiver.ReceiveMessage("OnErrorOccurred", "");
  receiver.ReceiveMessage("OnConsumeSuccess", "");
  EXPECT_FALSE(receiver.ReceiveMessage("OnConsumeFailed", ""));  // no such message on iOS
  EXPECT_THAT(processor->calls,
              ElementsAre("OnInitCompleteSuccess", "OnStoreProductsLoadSuccess(2)",
                          "OnStoreProductsLoadSuccess(none)", "OnStorePurchasesLoadSuccess(none)",
                          "OnPurchasesSuccess(1)", "OnStoreLoadFailed(-1006|no network)",
                          "OnPurchaseFailed(-1001|)", "OnPurchaseFailed(-1002|owned)",
                          "OnErrorOccurred(-1000|)", "OnConsumeSuccess"));
  EXPECT_EQ(processor->purchases->at(0).OrderId, "o-1");
}

TEST(IosPaymentsReceiverTest, ErrorCodesOneToThreeAreNamedAndOthersCarryTheInternalCode) {
  struct Case {
    std::optional<std::string> text;
    EPaymentErrorCode code;
    std::string message;
    std::string exception;
  };
  // Values 1 to 3 of "i" have their own code and attach no exception, even with "c" set to 10.
  // With 5 the code is the general InAppPurchaseError, and "c" and "m" move into the exception
  // text as 12 and "bad". Unreadable text also attaches an exception, with code 0 and "empty
  // message", while Message itself stays empty. Absent text attaches none.
  const std::vector<Case> cases = {
      {R"({"i":1,"c":10,"m":"none"})", EPaymentErrorCode::InAppEmptyProducts, "none", "none"},
      {R"({"i":2,"c":10,"m":"owned"})", EPaymentErrorCode::InAppItemAlreadyOwned, "owned", "none"},
      {R"({"i":3,"c":10})", EPaymentErrorCode::InAppUserCanceled, "", "none"},
      {R"({"i":5,"c":12,"m":"bad"})", EPaymentErrorCode::InAppPurchaseError, "bad",
       "Code = 12\nMessage = bad"},
      {"{not json", EPaymentErrorCode::InAppPurchaseError, "", "Code = 0\nMessage = empty message"},
      {std::nullopt, EPaymentErrorCode::InAppPurchaseError, "", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("(none)"));
    const auto error = IosPaymentsReceiver::MakeFaultDto(c.text);
    EXPECT_EQ(error.Code, c.code);
    EXPECT_EQ(error.Message, c.message);
    EXPECT_EQ(IosExceptionMessage(error.Exception), c.exception);
  }
}

}  // namespace
}  // namespace plugins
