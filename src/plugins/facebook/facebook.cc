/*
 * Turns the plugin's calls into calls on one shared SDK object and keeps no login data itself.
 * Requests are shaped on the way: list arguments become comma-joined form fields through
 * ListFormData, and app requests are packed into a FacebookAppRequest. A callback passes through
 * Guard, or through the same OnceGuard in Init, before the SDK gets it, so answers come back by
 * way of the guard and not straight to the caller. Log lines name the plugin method that was
 * called, even where several methods share one SDK call.
 */
#include "plugins/facebook/facebook.h"

#include <atomic>
#include <exception>
#include <utility>

#include "logging/boundary.h"
#include "logging/log_manager.h"
#include "platform/social_logins/unavailable_facebook_sdk.h"

namespace plugins {
namespace {

using platform::social_logins::FacebookAppRequest;
using platform::social_logins::FacebookResult;

// Looked up on first use, so no logger is needed while the program's static objects are still
// being set up.
logging::ILog& FacebookLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("Facebook");
  return log;
}

// A custom list replaces the defaults and is not merged with them: {"email"} asks for "email"
// alone, without "id". An empty list gives the defaults, copied from string views into strings.
IFacebook::Strings FieldsOr(const IFacebook::Strings& custom, const auto& defaults) {
  if (!custom.empty()) return custom;
  return IFacebook::Strings(defaults.begin(), defaults.end());
}

// The callback's first answer only; what it throws is logged.
class OnceGuard {
 public:
  explicit OnceGuard(std::string_view what) : _what(what) {}

  // The exchange returns the old value, so the first caller sees false and gets true back; later
  // callers get false. Being atomic, it lets just one of two threads answering together through.
  bool First() { return !_answered.exchange(true); }

  template <class F>
  void Run(F&& f) noexcept {
    // Run is noexcept, so anything that still escaped from here would end the process.
    logging::CatchAndLog(
        FacebookLog(), [&] { std::forward<F>(f)(); }, "Facebook callback failed: {0}", _what);
  }

  const std::string& What() const { return _what; }

 private:
  // A copy of the name, because the guard can live until a late answer, after the caller's view
  // has gone.
  const std::string _what;
  std::atomic<bool> _answered{false};
};

}  // namespace

Facebook::Facebook() : Facebook(platform::social_logins::UnavailableFacebookSdk::Create()) {}

// The sdk must not be null: the methods use it without a check.
Facebook::Facebook(std::shared_ptr<platform::social_logins::IFacebookSdk> sdk)
    : _sdk(std::move(sdk)) {}

IFacebook::ResultCallback Facebook::Guard(ResultCallback callback, std::string_view what) {
  // An empty callback stays empty, so the SDK can tell that nobody waits for the answer.
  if (!callback) return nullptr;
  // Shared, because the atomic flag makes OnceGuard uncopyable, and copies of the returned
  // callback must count their answers together.
  auto guard = std::make_shared<OnceGuard>(what);
  return [guard, callback = std::move(callback)](const std::optional<FacebookResult>& result) {
    // The flag is set before the callback runs. A callback that throws has still used its turn,
    // and an answer that arrives while it is running is dropped.
    if (!guard->First()) {
      FacebookLog().WarnFormat("Facebook answered again: {0}; dropped", guard->What());
      return;
    }
    guard->Run([&] { callback(result); });
  };
}

// Asks the SDK on each call, so the result can change between two calls as the login changes.
std::optional<std::string> Facebook::UserId() const {
  auto token = _sdk->CurrentAccessToken();
  if (!token) return std::nullopt;
  return token->UserId;
}

std::optional<std::string> Facebook::Token() const {
  auto token = _sdk->CurrentAccessToken();
  if (!token) return std::nullopt;
  return token->TokenString;
}

bool Facebook::IsLoggedIn() const { return _sdk->IsLoggedIn(); }

bool Facebook::IsInitialized() const { return _sdk->IsInitialized(); }

void Facebook::Init(InitCallback onInitComplete) {
  if (!onInitComplete) {
    _sdk->Init(nullptr);
    return;
  }
  auto guard = std::make_shared<OnceGuard>("Init");
  _sdk->Init([guard, complete = std::move(onInitComplete)] {
    // A repeated completion is dropped without a log line, unlike a repeated result in Guard.
    if (!guard->First()) return;
    guard->Run(complete);
  });
}

// The permissions go through as given; PublishPermission and ReadPermission are not added here or
// in the read form below.
void Facebook::LogInWithPublishPermissions(const Strings& permissions, ResultCallback callback) {
  _sdk->LogInWithPublishPermissions(permissions,
                                    Guard(std::move(callback), "LogInWithPublishPermissions"));
}

void Facebook::LogInWithReadPermissions(const Strings& permissions, ResultCallback callback) {
  _sdk->LogInWithReadPermissions(permissions,
                                 Guard(std::move(callback), "LogInWithReadPermissions"));
}

void Facebook::LogOut() { _sdk->LogOut(); }

void Facebook::ActivateApp() { _sdk->ActivateApp(); }

// The Graph methods below call the SDK directly and not this virtual method, so a derived class
// that overrides Api does not intercept them.
void Facebook::Api(const std::string& query, HttpMethod method, ResultCallback callback,
                   const std::optional<FormData>& formData) {
  _sdk->Api(query, method, Guard(std::move(callback), "Api"), formData);
}

void Facebook::AppRequest(const std::string& message, const std::optional<Strings>& to,
                          const std::optional<Strings>& filters,
                          const std::optional<Strings>& excludeIds,
                          std::optional<int> maxRecipients, const std::optional<std::string>& data,
                          const std::optional<std::string>& title, ResultCallback callback) {
  // ActionType and ObjectId are left as FacebookAppRequest sets them up; the other overload fills
  // them.
  FacebookAppRequest request;
  request.Message = message;
  request.To = to;
  request.Filters = filters;
  request.ExcludeIds = excludeIds;
  request.MaxRecipients = maxRecipients;
  request.Data = data;
  request.Title = title;
  _sdk->AppRequest(request, Guard(std::move(callback), "AppRequest"));
}

void Facebook::AppRequest(const std::string& message, ActionType actionType,
                          const std::string& objectId, const std::optional<Strings>& recipients,
                          const std::optional<std::string>& maxRecipients,
                          const std::optional<std::string>& title, ResultCallback callback) {
  FacebookAppRequest request;
  request.Message = message;
  request.ActionType = actionType;
  request.ObjectId = objectId;
  request.To = recipients;
  request.Data = maxRecipients;
  request.Title = title;
  _sdk->AppRequest(request, Guard(std::move(callback), "AppRequest"));
}

// There is no callback, so there is nothing to guard and no result to report.
void Facebook::LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                           const FormData& parameters) {
  _sdk->LogAppEvent(eventName, valueToSum, parameters);
}

// With no custom fields the form's "fields" value starts "id,name,email" and runs through
// DefaultUserFields in order.
void Facebook::GetAccountInfo(ResultCallback callback, const Strings& customFields) {
  _sdk->Api("/me", HttpMethod::Get, Guard(std::move(callback), "GetAccountInfo"),
            ListFormData("fields", FieldsOr(customFields, DefaultUserFields)));
}

// Makes one request and follows no further pages; the limit is part of the path, while the field
// list goes in the form.
void Facebook::GetFriends(ResultCallback callback, const Strings& customFields) {
  _sdk->Api("/me/friends?limit=1000", HttpMethod::Get, Guard(std::move(callback), "GetFriends"),
            ListFormData("fields", FieldsOr(customFields, DefaultFriendsFields)));
}

// The ids {"12", "34"} are sent as "12,34". An empty list gives no form at all.
void Facebook::CloseRequests(const Strings& requestIds, ResultCallback callback) {
  _sdk->Api("/", HttpMethod::Delete, Guard(std::move(callback), "CloseRequests"),
            ListFormData("ids", requestIds));
}

void Facebook::GetPermissions(ResultCallback callback) {
  _sdk->Api("/me/permissions", HttpMethod::Get, Guard(std::move(callback), "GetPermissions"),
            std::nullopt);
}

void Facebook::SendGift(const std::string& title, const std::string& message,
                        const std::string& openGraphObjectId, const Strings& recipients,
                        const std::optional<std::string>& data, ResultCallback callback) {
  FacebookAppRequest request;
  request.Message = message;
  request.ActionType = ActionType::Send;
  request.ObjectId = openGraphObjectId;
  // A plain list always sets To, even when it is empty, whereas AppRequest can leave it absent.
  request.To = recipients;
  request.Data = data;
  request.Title = title;
  _sdk->AppRequest(request, Guard(std::move(callback), "SendGift"));
}

void Facebook::SendInvite(const std::string& title, const std::string& message,
                          const Strings& recipients, const std::optional<std::string>& data,
                          ResultCallback callback) {
  // Unlike a gift, an invite sets no action type or object id.
  FacebookAppRequest request;
  request.Message = message;
  request.To = recipients;
  request.Data = data;
  request.Title = title;
  _sdk->AppRequest(request, Guard(std::move(callback), "SendInvite"));
}

// {"id", "name"} under "fields" becomes fields = "id,name". Names are not escaped, so one that
// holds a comma would read as two.
std::optional<IFacebook::FormData> Facebook::ListFormData(std::string_view key,
                                                          const Strings& names) {
  if (names.empty()) return std::nullopt;
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) {
    // The comma goes before each name but the first, so none is left at the end.
    if (i > 0) joined += ',';
    joined += names[i];
  }
  FormData form;
  form.Add(std::string(key), std::move(joined));
  return form;
}

}  // namespace plugins
