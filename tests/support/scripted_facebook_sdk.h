#pragma once

// A Facebook SDK the test scripts: its state (initialised, logged in, tokens, profile), whether
// the initialisation completes, and the answers of logins and Graph requests (per query, or
// kept until the test answers). Every call is recorded in order. Answers run on the thread that
// calls Answer* (the test picks the SDK's thread), with no lock held.

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "platform/social_logins/facebook_sdk.h"

namespace platform::test {

class ScriptedFacebookSdk final : public social_logins::IFacebookSdk {
 public:
  using Result = std::optional<social_logins::FacebookResult>;

  struct ApiCall {
    std::string query;
    social_logins::FacebookHttpMethod method;
    std::optional<FormData> formData;
  };

  // A result with the raw text; with an error; cancelled.
  static social_logins::FacebookResult Raw(std::string raw) {
    social_logins::FacebookResult result;
    result.RawResult = std::move(raw);
    return result;
  }
  static social_logins::FacebookResult Failure(std::string error) {
    social_logins::FacebookResult result;
    result.Error = std::move(error);
    return result;
  }
  static social_logins::FacebookResult Cancelled() {
    social_logins::FacebookResult result;
    result.Cancelled = true;
    return result;
  }

  // The script; set before the calls.
  bool initCompletes = true;                   // else the completion is kept (AnswerInit)
  std::optional<Result> loginAnswer;           // answered at once when set, else kept (AnswerLogin)
  std::map<std::string, Result> graphAnswers;  // by query; other queries are kept (AnswerApi)
  std::optional<std::string> apiThrows;        // when set, Api throws with this text
  // Set by a login answered with a raw result (and by the test).
  std::optional<social_logins::FacebookAccessToken> accessToken;
  std::optional<social_logins::FacebookAccessToken> tokenOnLogin =
      social_logins::FacebookAccessToken{"1001", "fb-token"};
  std::optional<std::string> authenticationToken;
  std::optional<social_logins::FacebookProfile> profile;

  bool IsInitialized() const override {
    std::lock_guard lock(_mutex);
    return _initialized;
  }
  bool IsLoggedIn() const override {
    std::lock_guard lock(_mutex);
    return accessToken.has_value();
  }
  std::optional<social_logins::FacebookAccessToken> CurrentAccessToken() const override {
    std::lock_guard lock(_mutex);
    return accessToken;
  }

  void Init(InitCallback onInitComplete) override {
    Record("Init");
    if (!initCompletes) {
      std::lock_guard lock(_mutex);
      _pendingInit = std::move(onInitComplete);
      return;
    }
    {
      std::lock_guard lock(_mutex);
      _initialized = true;
    }
    if (onInitComplete) onInitComplete();
  }
  void LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                   ResultCallback callback) override {
    Login("LogInWithPublishPermissions " + Join(permissions), std::move(callback));
  }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                ResultCallback callback) override {
    Login("LogInWithReadPermissions " + Join(permissions), std::move(callback));
  }
  void LogOut() override {
    Record("LogOut");
    std::lock_guard lock(_mutex);
    accessToken.reset();
  }
  void ActivateApp() override { Record("ActivateApp"); }
  void Api(const std::string& query, social_logins::FacebookHttpMethod method,
           ResultCallback callback, const std::optional<FormData>& formData) override {
    Record("Api " + query);
    Result answer;
    {
      std::lock_guard lock(_mutex);
      if (apiThrows) throw base::InvalidOperationException(*apiThrows);
      _apiCalls.push_back({query, method, formData});
      auto found = graphAnswers.find(query);
      if (found == graphAnswers.end()) {
        _pendingApi.emplace_back(query, std::move(callback));
        return;
      }
      answer = found->second;
    }
    if (callback) callback(answer);
  }
  void AppRequest(const social_logins::FacebookAppRequest& request,
                  ResultCallback callback) override {
    Record("AppRequest " + request.Message);
    std::lock_guard lock(_mutex);
    _appRequests.push_back(request);
    _pendingAppRequests.push_back(std::move(callback));
  }
  void LogAppEvent(const std::string& eventName, std::optional<float> /*valueToSum*/,
                   const FormData& /*parameters*/) override {
    Record("LogAppEvent " + eventName);
  }
  std::optional<std::string> CurrentAuthenticationToken() const override {
    std::lock_guard lock(_mutex);
    return authenticationToken;
  }
  std::optional<social_logins::FacebookProfile> CurrentProfile() const override {
    std::lock_guard lock(_mutex);
    return profile;
  }
  void LoginWithTrackingPreference(social_logins::FacebookLoginTracking /*tracking*/,
                                   const std::vector<std::string>& permissions,
                                   const std::optional<std::string>& /*nonce*/,
                                   ResultCallback callback) override {
    Login("LoginWithTrackingPreference " + Join(permissions), std::move(callback));
  }

  // Runs the kept initialisation completion; false when none is kept.
  bool AnswerInit() {
    InitCallback complete;
    {
      std::lock_guard lock(_mutex);
      complete = std::exchange(_pendingInit, nullptr);
      if (complete) _initialized = true;
    }
    if (!complete) return false;
    complete();
    return true;
  }
  // Answers the oldest kept login; false when none is kept.
  bool AnswerLogin(const Result& result) {
    ResultCallback callback;
    {
      std::lock_guard lock(_mutex);
      if (_pendingLogins.empty()) return false;
      callback = std::move(_pendingLogins.front());
      _pendingLogins.erase(_pendingLogins.begin());
    }
    if (callback) callback(result);
    return true;
  }
  // Answers the oldest kept request of `query`; false when none is kept.
  bool AnswerApi(const std::string& query, const Result& result) {
    ResultCallback callback;
    {
      std::lock_guard lock(_mutex);
      auto found = std::find_if(_pendingApi.begin(), _pendingApi.end(),
                                [&](const auto& pending) { return pending.first == query; });
      if (found == _pendingApi.end()) return false;
      callback = std::move(found->second);
      _pendingApi.erase(found);
    }
    if (callback) callback(result);
    return true;
  }
  // The callback the SDK was given by the last call of that kind (to call it again).
  ResultCallback LastAppRequestCallback() const {
    std::lock_guard lock(_mutex);
    return _pendingAppRequests.empty() ? nullptr : _pendingAppRequests.back();
  }

  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }
  std::vector<ApiCall> ApiCalls() const {
    std::lock_guard lock(_mutex);
    return _apiCalls;
  }
  std::vector<social_logins::FacebookAppRequest> AppRequests() const {
    std::lock_guard lock(_mutex);
    return _appRequests;
  }

 private:
  static std::string Join(const std::vector<std::string>& names) {
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) joined += (i > 0 ? "," : "") + names[i];
    return joined;
  }
  void Record(std::string call) {
    std::lock_guard lock(_mutex);
    _calls.push_back(std::move(call));
  }
  void Login(std::string call, ResultCallback callback) {
    Record(std::move(call));
    std::optional<Result> answer;
    {
      std::lock_guard lock(_mutex);
      if (!loginAnswer) {
        _pendingLogins.push_back(std::move(callback));
        return;
      }
      answer = loginAnswer;
      if (*answer && (*answer)->RawResult && !(*answer)->RawResult->empty()) {
        accessToken = tokenOnLogin;
      }
    }
    if (callback) callback(*answer);
  }

  mutable std::mutex _mutex;
  bool _initialized = false;
  InitCallback _pendingInit;
  std::vector<ResultCallback> _pendingLogins;
  std::vector<std::pair<std::string, ResultCallback>> _pendingApi;
  std::vector<ResultCallback> _pendingAppRequests;
  std::vector<std::string> _calls;
  std::vector<ApiCall> _apiCalls;
  std::vector<social_logins::FacebookAppRequest> _appRequests;
};

}  // namespace platform::test
