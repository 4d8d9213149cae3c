#pragma once

// The analytics wrapper that FirebaseService drives on the main thread: FirebaseWrapper over the
// SDK on a phone, FirebaseEngineEditor (log lines only) where there is no SDK.
// FirebaseManager::Create gives the platform's; on Linux the editor.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/dictionary.h"
#include "platform/analytics/analytics_sdk.h"

namespace plugins {

// The wrapper's side of an event (FirebaseWrapper::FirebaseParams): filtered keys (the
// FirebaseParams rules) in three groups by value type. A key already present after filtering
// keeps its first value.
class FirebaseWrapperParams {
 public:
  FirebaseWrapperParams& Add(std::string_view key, std::string_view value);
  FirebaseWrapperParams& Add(std::string_view key, int32_t value);
  FirebaseWrapperParams& Add(std::string_view key, double value);

  base::Dictionary<std::string, std::string> StringParams;
  base::Dictionary<std::string, int32_t> IntParams;
  base::Dictionary<std::string, double> DoubleParams;
};

class IFirebase {
 public:
  virtual ~IFirebase() = default;
  virtual void SetUserId(std::string_view id) = 0;
  virtual void SetSessionId(std::string_view id) = 0;
  virtual void SetSessionTimeout(int64_t seconds) = 0;
  virtual void LogEvent(std::string_view name, const FirebaseWrapperParams& params) = 0;
  // One parameter of a type the SDK takes; a missing value (nullptr) is refused.
  virtual void LogEvent(std::string_view name, std::string_view key, std::string_view value) = 0;
  virtual void LogEvent(std::string_view name, std::string_view key, int32_t value) = 0;
  virtual void LogEvent(std::string_view name, std::string_view key, double value) = 0;
  virtual void LogEvent(std::string_view name, std::string_view key, std::nullptr_t value) = 0;
  virtual void LogScreen(std::string_view screenName, std::string_view screenClass) = 0;
};

// The wrapper over the platform's analytics SDK, called on the main thread: each operation calls
// the SDK at once. Event names are filtered here; an event's SDK parameters are its strings, then
// its doubles, then its integers, each group in its order.
class FirebaseWrapper final : public IFirebase {
 public:
  using FirebaseParams = FirebaseWrapperParams;
  // The user property that carries the session id.
  static constexpr std::string_view kSessionIdProperty = "session_id";

  // Writes "Success initialization for Firebase!!!" to the engine console.
  explicit FirebaseWrapper(std::shared_ptr<platform::analytics::IAnalyticsSdk> sdk);

  void SetUserId(std::string_view id) override;
  void SetSessionId(std::string_view id) override;
  void SetSessionTimeout(int64_t seconds) override;
  void LogEvent(std::string_view name, const FirebaseParams& params) override;
  void LogEvent(std::string_view name, std::string_view key, std::string_view value) override;
  void LogEvent(std::string_view name, std::string_view key, int32_t value) override;
  void LogEvent(std::string_view name, std::string_view key, double value) override;
  void LogEvent(std::string_view name, std::string_view key, std::nullptr_t value) override;
  void LogScreen(std::string_view screenName, std::string_view screenClass) override;

 private:
  const std::shared_ptr<platform::analytics::IAnalyticsSdk> _sdk;
};

// Writes what an SDK would be told to its class logger ("FirebaseEngineEditor"), at Info.
class FirebaseEngineEditor final : public IFirebase {
 public:
  void SetUserId(std::string_view id) override;
  void SetSessionId(std::string_view id) override;
  void SetSessionTimeout(int64_t seconds) override;
  void LogEvent(std::string_view name, const FirebaseWrapperParams& params) override;
  void LogEvent(std::string_view name, std::string_view key, std::string_view value) override;
  void LogEvent(std::string_view name, std::string_view key, int32_t value) override;
  void LogEvent(std::string_view name, std::string_view key, double value) override;
  void LogEvent(std::string_view name, std::string_view key, std::nullptr_t value) override;
  void LogScreen(std::string_view screenName, std::string_view screenClass) override;
};

class FirebaseManager {
 public:
  // The platform's wrapper: this build has no analytics SDK, so the editor's.
  static std::shared_ptr<IFirebase> Create();
};

}  // namespace plugins
