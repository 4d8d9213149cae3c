#pragma once

// The Facebook Graph API's records as it returns them (keys are the Graph field names), and the
// profile the Facebook service keeps.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.h"

namespace game {

struct FacebookPictureData {
  std::optional<std::string> Url;
  bool IsSilhouette = false;

  JSON_RECORD(FacebookPictureData, JF(Url, "url"), JF(IsSilhouette, "is_silhouette"));
};

struct FacebookPicture {
  std::optional<FacebookPictureData> Data;

  JSON_RECORD(FacebookPicture, JF(Data, "data"));
};

struct FacebookPermission {
  std::optional<std::string> Name;
  std::optional<std::string> Status;  // "granted", "declined", ...

  JSON_RECORD(FacebookPermission, JF(Name, "permission"), JF(Status, "status"));
};

struct FacebookPermissions {
  std::optional<std::vector<FacebookPermission>> Data;

  // The first permission named `key` decides: true when it is granted. False for an empty key
  // or no permissions.
  bool HasPermission(std::string_view key) const;
  // The granted permissions' names, lower-cased, in list order.
  std::vector<std::string> GetPermissions() const;
  // Adds each name HasPermission denies as granted; nothing without a list to add to.
  void Append(const std::optional<std::vector<std::string>>& permissions);

  JSON_RECORD(FacebookPermissions, JF(Data, "data"));
};

struct FacebookAccountInfo {
  int64_t Id = 0;
  std::optional<std::string> Name;
  std::optional<std::string> Email;
  std::optional<std::string> FirstName;
  std::optional<std::string> SecondName;
  std::optional<std::string> Locale;
  std::optional<std::string> LinkToProfile;
  int32_t TimeZone = 0;
  std::optional<std::string> Gender;
  std::optional<FacebookPicture> Picture;
  std::optional<FacebookPermissions> Permissions;

  JSON_RECORD(FacebookAccountInfo, JF(Id, "id"), JF(Name, "name"), JF(Email, "email"),
              JF(FirstName, "first_name"), JF(SecondName, "last_name"), JF(Locale, "locale"),
              JF(LinkToProfile, "link"), JF(TimeZone, "timezone"), JF(Gender, "gender"),
              JF(Picture, "picture"), JF(Permissions, "permissions"));
};

struct FacebookApplication {
  int64_t Id = 0;
  std::optional<std::string> Name;
  std::optional<std::string> Namespace;

  JSON_RECORD(FacebookApplication, JF(Id, "id"), JF(Name, "name"), JF(Namespace, "namespace"));
};

struct FacebookRequestResult {
  int64_t RequestId = 0;
  std::vector<int64_t> Recipients;
  bool IsCancelled = false;

  JSON_RECORD(FacebookRequestResult, JF(RequestId, "request"), JF(Recipients, "to"),
              JF(IsCancelled, "cancelled"));
};

}  // namespace game
