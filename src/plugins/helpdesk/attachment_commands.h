#pragma once

// The help desk's attachment requests: an image picked on the device, a file uploaded as an
// attachment, and an attachment downloaded into a folder (as "attachment"). Made by the wrapper
// only; see zendesk_cmd.h. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/web_request.h"
#include "plugins/helpdesk/image_picker.h"
#include "plugins/helpdesk/ticket_data.h"
#include "plugins/helpdesk/zendesk_behaviour.h"
#include "plugins/helpdesk/zendesk_commands.h"

namespace plugins {

// The path of the picked image; a refusal or no chooser ends with an error of code 0. Executed
// once: it hands its callbacks to the picker and lets go of it.
class PickImageCmd final : public ZendeskCmd<std::string> {
 public:
  PickImageCmd(std::shared_ptr<IImagePicker> picker, std::function<void()> onPremissionDeniedHard);
  void Execute() override;

 private:
  std::shared_ptr<IImagePicker> _picker;
  std::function<void()> _onPremissionDeniedHard;
};

// The upload's token and content address. A file that cannot be read, or one the help desk
// refuses, ends with an error.
class UploadFileCmd final : public SdkZendeskCmd<UploadedFileInfo> {
 public:
  UploadFileCmd(const SdkPtr& sdk, std::string pathToFile);
  void Execute() override;

 private:
  void OnAnswer(const platform::helpdesk::RawValue& raw,
                std::optional<platform::helpdesk::HelpDeskError> error);
  const std::string _pathToFile;
};

// Runs a GET over frames on the behaviour and hands the finished request on.
class ImageLoader {
 public:
  explicit ImageLoader(std::shared_ptr<ZendeskBehaviour> behaviour);
  void Load(const std::string& url,
            std::function<void(const platform::engine::WebRequest&)> onFinish);
  void Load(const std::string& url, const std::map<std::string, std::string>& headers,
            std::function<void(const platform::engine::WebRequest&)> onFinish);

 private:
  std::shared_ptr<ZendeskBehaviour> _behaviour;
};

// The path of the downloaded file, `storagePath`/"attachment", created or replaced whole (written
// aside and renamed). Only http and https addresses are fetched; a failed request or a file that
// cannot be written ends with an error and writes nothing.
class DownloadImageCmd final : public ZendeskCmd<std::string> {
 public:
  static constexpr const char* StandardAttachmentName = "attachment";

  DownloadImageCmd(std::string url, std::string storagePath,
                   std::shared_ptr<ZendeskBehaviour> behaviour);
  void Execute() override;

 private:
  void OnLoaded(const platform::engine::WebRequest& request);
  const std::string _url;
  const std::string _storagePath;
  std::shared_ptr<ZendeskBehaviour> _behaviour;
};

}  // namespace plugins
