#pragma once

// The analytics events that the game names by type; the event's name is the member's name,
// misspellings included. FirebaseExtensions::LogEvent sends one.

#include <cstdint>
#include <string>

#include "core/models/analytics/firebase_service.h"
#include "json/contracts/enum_names.h"
#include "plugins/analytics/firebase_params.h"

namespace plugins {

enum class FirebaseEventType : int32_t {
  HelloRequest = 0,
  AlternativeHello = 1,
  GetBundlesManifestStarted = 2,
  GetBundleManifestCompleted = 3,
  GdprRequested = 4,
  GdprAccepted = 5,
  VideoPopupStarted = 6,
  VideoPopupCompleted = 7,
  BudnlesDownloadStarted = 8,
  BudnlesDownloadCompleted = 9,
  FirstSceneStart = 10,
  FirstSceneOpenComplete = 11,
  AuthStarted = 12,
  AuthCompleted = 13,
  AuthError = 14,
  SignInStart = 15,
  SignInCompleted = 16,
  SignInError = 17,
  BundleSizeWarningShow = 18,
  BudnlesDownloadError = 19,
  SoundLoadStart = 20,
  SoundLoadComplete = 21,
  SoundLoadError = 22,
  SetGenderStart = 23,
  SetGenderError = 24,
  SetGenderComplete = 25,
  MemoryReport = 26,
  BudnlesLoadingTime = 27,
  WarmupStart = 28,
  WarmupComplete = 29,
  WarmupError = 30,
};
JSON_ENUM(FirebaseEventType, HelloRequest, AlternativeHello, GetBundlesManifestStarted,
          GetBundleManifestCompleted, GdprRequested, GdprAccepted, VideoPopupStarted,
          VideoPopupCompleted, BudnlesDownloadStarted, BudnlesDownloadCompleted, FirstSceneStart,
          FirstSceneOpenComplete, AuthStarted, AuthCompleted, AuthError, SignInStart,
          SignInCompleted, SignInError, BundleSizeWarningShow, BudnlesDownloadError, SoundLoadStart,
          SoundLoadComplete, SoundLoadError, SetGenderStart, SetGenderError, SetGenderComplete,
          MemoryReport, BudnlesLoadingTime, WarmupStart, WarmupComplete, WarmupError);

// The member's name; an undefined value gives its number.
std::string ToEventName(FirebaseEventType type);

class FirebaseExtensions {
 public:
  // The event named after `type`, with the set's parameters in their order (none without one).
  static void LogEvent(core::IFirebaseService& service, FirebaseEventType type,
                       const Firebase::FirebaseParams& info = {});
};

}  // namespace plugins
