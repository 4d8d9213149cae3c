#include "platform/social_logins/local_facebook_sdk.h"

#include <utility>

#include "json/json_main.h"
#include "json/record.h"

namespace platform::social_logins {
namespace {

struct LoginReply {
  std::string AccessToken;
  std::string UserId;
  std::vector<std::string> GrantedPermissions;

  JSON_RECORD(LoginReply, JF(AccessToken, "access_token"), JF(UserId, "user_id"),
              JF(GrantedPermissions, "granted_permissions"));
};

struct GrantedPermission {
  std::string Permission;
  std::string Status = "granted";

  JSON_RECORD(GrantedPermission, JF(Permission, "permission"), JF(Status, "status"));
};

struct PermissionList {
  std::vector<GrantedPermission> Data;

  JSON_RECORD(PermissionList, JF(Data, "data"));
};

struct Profile {
  std::string Id;
  std::string Name;
  PermissionList Permissions;

  JSON_RECORD(Profile, JF(Id, "id"), JF(Name, "name"), JF(Permissions, "permissions"));
};

struct BusinessIds {
  std::vector<std::string> Data;

  JSON_RECORD(BusinessIds, JF(Data, "data"));
};

struct BusinessIdsReply {
  std::string Id;
  BusinessIds IdsForBusiness;

  JSON_RECORD(BusinessIdsReply, JF(Id, "id"), JF(IdsForBusiness, "ids_for_business"));
};

// The Graph "me" query, with or without its fields after "?".
bool IsMeQuery(const std::string& query) { return query == "/me" || query.rfind("/me?", 0) == 0; }

bool AsksForBusinessIds(const std::optional<IFacebookSdk::FormData>& formData) {
  std::string fields;
  return formData && formData->TryGetValue("fields", fields) &&
         fields.find("ids_for_business") != std::string::npos;
}

FacebookResult Failure(std::string_view error) {
  FacebookResult result;
  result.Error = std::string(error);
  return result;
}

FacebookResult Raw(std::string raw) {
  FacebookResult result;
  result.RawResult = std::move(raw);
  return result;
}

}  // namespace

LocalFacebookSdk::LocalFacebookSdk(LocalSocialIdentities identities,
                                   std::shared_ptr<base::IExecutor> executor)
    : _identities(std::move(identities)), _executor(std::move(executor)) {}

bool LocalFacebookSdk::IsLoggedIn() const {
  std::lock_guard<std::mutex> hold(_lock);
  return _loggedIn;
}

std::optional<FacebookAccessToken> LocalFacebookSdk::CurrentAccessToken() const {
  if (!IsLoggedIn()) return std::nullopt;
  return FacebookAccessToken{_identities.FacebookUserId, _identities.FacebookToken};
}

void LocalFacebookSdk::Init(InitCallback onInitComplete) {
  _initialized = true;
  if (!onInitComplete) return;
  _executor->Post([complete = std::move(onInitComplete)] { complete(); });
}

void LocalFacebookSdk::LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                                   ResultCallback callback) {
  LogIn(permissions, std::move(callback));
}

void LocalFacebookSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                ResultCallback callback) {
  LogIn(permissions, std::move(callback));
}

// The user is logged in when the answer is made, so that a caller reading the token in its
// callback finds it.
void LocalFacebookSdk::LogIn(const std::vector<std::string>& permissions, ResultCallback callback) {
  {
    std::lock_guard<std::mutex> hold(_lock);
    _loggedIn = true;
  }
  LoginReply reply{_identities.FacebookToken, _identities.FacebookUserId, permissions};
  Answer(std::move(callback), Raw(json::ToJsonStr(reply)));
}

void LocalFacebookSdk::LogOut() {
  std::lock_guard<std::mutex> hold(_lock);
  _loggedIn = false;
}

void LocalFacebookSdk::Api(const std::string& query, FacebookHttpMethod method,
                           ResultCallback callback, const std::optional<FormData>& formData) {
  if (!IsLoggedIn()) {
    Answer(std::move(callback), Failure(kNotLoggedIn));
    return;
  }
  if (method != FacebookHttpMethod::Get || !IsMeQuery(query)) {
    Answer(std::move(callback), Failure(kUnsupported));
    return;
  }
  if (AsksForBusinessIds(formData)) {
    Answer(std::move(callback),
           Raw(json::ToJsonStr(BusinessIdsReply{_identities.FacebookUserId, {}})));
    return;
  }
  Profile profile{_identities.FacebookUserId, _identities.FacebookName,
                  PermissionList{{GrantedPermission{"public_profile"}}}};
  Answer(std::move(callback), Raw(json::ToJsonStr(profile)));
}

void LocalFacebookSdk::AppRequest(const FacebookAppRequest& /*request*/, ResultCallback callback) {
  Answer(std::move(callback), Failure(kUnsupported));
}

void LocalFacebookSdk::LoginWithTrackingPreference(FacebookLoginTracking /*tracking*/,
                                                   const std::vector<std::string>& /*permissions*/,
                                                   const std::optional<std::string>& /*nonce*/,
                                                   ResultCallback callback) {
  Answer(std::move(callback), Failure(kUnsupported));
}

void LocalFacebookSdk::Answer(ResultCallback callback, FacebookResult result) {
  if (!callback) return;
  _executor->Post([callback = std::move(callback), result = std::move(result)] {
    callback(std::optional<FacebookResult>(result));
  });
}

}  // namespace platform::social_logins
