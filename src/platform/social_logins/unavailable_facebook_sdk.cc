#include "platform/social_logins/unavailable_facebook_sdk.h"

#include <utility>

namespace platform::social_logins {
namespace {

void AnswerUnavailable(IFacebookSdk::ResultCallback callback) {
  IFacebookSdk::ResultCallback answer = std::move(callback);
  if (!answer) return;
  FacebookResult result;
  result.Error = std::string(UnavailableFacebookSdk::kUnavailable);
  answer(result);
}

}  // namespace

void UnavailableFacebookSdk::Init(InitCallback onInitComplete) {
  InitCallback complete = std::move(onInitComplete);
  if (complete) complete();
}

void UnavailableFacebookSdk::LogInWithPublishPermissions(
    const std::vector<std::string>& /*permissions*/, ResultCallback callback) {
  AnswerUnavailable(std::move(callback));
}

void UnavailableFacebookSdk::LogInWithReadPermissions(
    const std::vector<std::string>& /*permissions*/, ResultCallback callback) {
  AnswerUnavailable(std::move(callback));
}

void UnavailableFacebookSdk::Api(const std::string& /*query*/, FacebookHttpMethod /*method*/,
                                 ResultCallback callback,
                                 const std::optional<FormData>& /*formData*/) {
  AnswerUnavailable(std::move(callback));
}

void UnavailableFacebookSdk::AppRequest(const FacebookAppRequest& /*request*/,
                                        ResultCallback callback) {
  AnswerUnavailable(std::move(callback));
}

void UnavailableFacebookSdk::LoginWithTrackingPreference(
    FacebookLoginTracking /*tracking*/, const std::vector<std::string>& /*permissions*/,
    const std::optional<std::string>& /*nonce*/, ResultCallback callback) {
  AnswerUnavailable(std::move(callback));
}

}  // namespace platform::social_logins
