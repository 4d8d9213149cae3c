#pragma once

// The analytics wrapper that FirebaseService drives on the main thread: the SDK's wrapper on a
// phone, FirebaseEngineEditor (log lines only) where there is no SDK. FirebaseManager::Create
// gives the platform's; on Linux the editor.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/dictionary.h"

namespace plugins {

// The wrapper's side of an event: filtered keys (the FirebaseParams rules) in three groups by
// value type. A key already present after filtering keeps its first value.
class FirebaseWrapper {
 public:
  class FirebaseParams {
   public:
    FirebaseParams& Add(std::string_view key, std::string_view value);
    FirebaseParams& Add(std::string_view key, int32_t value);
    FirebaseParams& Add(std::string_view key, double value);

    base::Dictionary<std::string, std::string> StringParams;
    base::Dictionary<std::string, int32_t> IntParams;
    base::Dictionary<std::string, double> DoubleParams;
  };
};

class IFirebase {
 public:
  virtual ~IFirebase() = default;
  virtual void SetUserId(std::string_view id) = 0;
  virtual void SetSessionId(std::string_view id) = 0;
  virtual void SetSessionTimeout(int64_t seconds) = 0;
  virtual void LogEvent(std::string_view name, const FirebaseWrapper::FirebaseParams& params) = 0;
  // One parameter of a type the SDK takes.
  virtual void LogEvent(std::string_view name, std::string_view key, std::string_view value) = 0;
  virtual void LogEvent(std::string_view name, std::string_view key, int32_t value) = 0;
  virtual void LogEvent(std::string_view name, std::string_view key, double value) = 0;
  virtual void LogScreen(std::string_view screenName, std::string_view screenClass) = 0;
};

// Writes what an SDK would be told to its class logger ("FirebaseEngineEditor"), at Info.
class FirebaseEngineEditor final : public IFirebase {
 public:
  void SetUserId(std::string_view id) override;
  void SetSessionId(std::string_view id) override;
  void SetSessionTimeout(int64_t seconds) override;
  void LogEvent(std::string_view name, const FirebaseWrapper::FirebaseParams& params) override;
  void LogEvent(std::string_view name, std::string_view key, std::string_view value) override;
  void LogEvent(std::string_view name, std::string_view key, int32_t value) override;
  void LogEvent(std::string_view name, std::string_view key, double value) override;
  void LogScreen(std::string_view screenName, std::string_view screenClass) override;
};

class FirebaseManager {
 public:
  // The platform's wrapper: this build has no analytics SDK, so the editor's.
  static std::shared_ptr<IFirebase> Create();
};

}  // namespace plugins
