#pragma once

// The platform's local notifications: pushes the device shows by itself after a delay. Called on
// the main thread only (checked). The Linux manager shows nothing: it keeps and logs each request
// as the JSON the platform would receive.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "json/record.h"

namespace plugins {

// The native push request.
struct LocalNotification final {
  int32_t Id = 0;
  bool WithSound = false;
  std::optional<std::string> Title;
  std::optional<std::string> Message;
  int32_t DeltaSeconds = 0;  // from scheduling until the push shows
  std::optional<std::string> Group;
  std::optional<std::string> AttachmentURL;
  std::optional<std::vector<std::string>> Buttons;
  std::optional<std::string> CategoryName;
  int32_t Type = 0;
  std::optional<std::string> SerializedTypeObject;

  JSON_RECORD(LocalNotification, JF(Id, "i"), JF(WithSound, "s"), JF(Title, "t"), JF(Message, "m"),
              JF(DeltaSeconds, "ds"), JF(Group, "g"), JF(AttachmentURL, "au"), JF(Buttons, "b"),
              JF(CategoryName, "cn"), JF(Type, "nt"), JF(SerializedTypeObject, "sto"));
};

class ILocalNotificationManager {
 public:
  virtual ~ILocalNotificationManager() = default;

  virtual void Initialize() = 0;
  virtual void Schedule(const LocalNotification& notification) = 0;
  // One request for the whole batch.
  virtual void Schedule(const std::vector<LocalNotification>& notifications) = 0;
  virtual void Cancel(int32_t id) = 0;
  // Cancels every push of the game.
  virtual void Clear() = 0;
};

// The Linux manager: each request is checked to come from the main thread (once one is
// registered), logged at info level
// ("schedule {json}", "scheduleMultiple [json,...]", "cancel 7", "clear", "init") and kept.
class LinuxLocalNotificationManager final : public ILocalNotificationManager {
 public:
  void Initialize() override;
  void Schedule(const LocalNotification& notification) override;
  void Schedule(const std::vector<LocalNotification>& notifications) override;
  void Cancel(int32_t id) override;
  void Clear() override;

  // The requests in order, as logged.
  std::vector<std::string> Requests() const;

 private:
  void Request(std::string line);

  mutable std::mutex _lock;
  std::vector<std::string> _requests;
};

class LocalNotificationManager {
 public:
  // The platform's manager: the Linux one.
  static std::shared_ptr<ILocalNotificationManager> Create();
};

}  // namespace plugins
