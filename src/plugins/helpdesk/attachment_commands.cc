/*
 * Commands that move helpdesk attachments: one picks an image, one uploads a file and one
 * downloads an image to disk. Each Execute starts work whose answer may come later, and the
 * outcome is a value or a HelpDeskError. The picking and downloading commands put a shared pointer
 * to themselves in their callbacks, which keeps them alive until the answer; they must therefore
 * be owned by a shared_ptr before Execute. Downloads run as a routine on the ZendeskBehaviour, and
 * the file is written in the finish callback.
 */
#include "plugins/helpdesk/attachment_commands.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "base/exceptions.h"
#include "platform/engine/routines.h"
#include "plugins/helpdesk/zendesk_extensions.h"

namespace plugins {
namespace {

using platform::helpdesk::HelpDeskError;
using platform::helpdesk::RawValue;

// The parameters are taken by value because the coroutine outlives the call that made it;
// references could dangle after the first yield.
platform::engine::Routine LoadRoutine(
    std::string url, std::map<std::string, std::string> headers,
    std::function<void(const platform::engine::WebRequest&)> onFinish) {
  // The request goes with the routine, also when it is stopped early.
  auto request = std::make_unique<platform::engine::WebRequest>(
      url, "GET", std::make_unique<platform::engine::DownloadHandlerBuffer>(), nullptr);
  // Headers have to be set before the request is sent.
  for (const auto& [name, value] : headers) request->SetRequestHeader(name, value);
  // After sending, the routine yields until the request is done, so waiting does not block the
  // thread.
  request->SendWebRequest();
  while (!request->IsDone()) co_yield {};
  // Called for failed requests too, so the callback must check the outcome. The request dies with
  // the routine; the callback must not keep the reference.
  if (onFinish) onFinish(*request);
}

// Writes the bytes aside and renames them over `path`; the system's text on a failure.
std::optional<std::string> WriteWhole(const std::filesystem::path& path,
                                      std::span<const std::uint8_t> bytes) {
  // The side file is in the same directory, as in "a/b" and "a/b.part", so the rename stays within
  // one file system. Until then an older file at the path is untouched.
  const auto aside = std::filesystem::path(path.string() + ".part");
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    if (!out) return std::error_code(errno, std::generic_category()).message();
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closed by hand so that an error in the last flush shows in the test below; the destructor
    // would hide it. A failed write is caught by the same test.
    out.close();
    if (!out) {
      // A failed cleanup is ignored, so the caller hears of the write error.
      std::error_code ignored;
      std::filesystem::remove(aside, ignored);
      return std::string("The attachment could not be written");
    }
  }
  std::error_code error;
  // Replaces an existing file. The error_code form reports failure without throwing.
  std::filesystem::rename(aside, path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(aside, ignored);
    return error.message();
  }
  return std::nullopt;
}

}  // namespace

PickImageCmd::PickImageCmd(std::shared_ptr<IImagePicker> picker,
                           std::function<void()> onPremissionDeniedHard)
    : _picker(std::move(picker)), _onPremissionDeniedHard(std::move(onPremissionDeniedHard)) {
  if (!_picker) throw base::ArgumentNullException("picker");
}

void PickImageCmd::Execute() {
  auto self = std::static_pointer_cast<PickImageCmd>(shared_from_this());
  // The picker keeps the callbacks, and so this command, until it answers: the command lets go
  // of the picker so that the two hold no cycle (its owner keeps the picker).
  const auto picker = std::move(_picker);
  picker->PickImage([self](const std::string& path) { self->OnFinish(path, std::nullopt); },
                    [self] {
                      // The command also ends through OnFinish when there is no path; the error
                      // then has code 0 and no text.
                      self->OnFinish(std::nullopt, HelpDeskError{0, ""});
                    },
                    _onPremissionDeniedHard);
}

UploadFileCmd::UploadFileCmd(const SdkPtr& sdk, std::string pathToFile)
    : SdkZendeskCmd(sdk), _pathToFile(std::move(pathToFile)) {}

// The MIME type is worked out from the path.
void UploadFileCmd::Execute() {
  Sdk()->UploadAttachment(_pathToFile, ZendeskExtensions::GetMimeType(_pathToFile),
                          Answering(&UploadFileCmd::OnAnswer));
}

void UploadFileCmd::OnAnswer(const RawValue& raw, std::optional<HelpDeskError> error) {
  FinishConverted(raw, std::move(error),
                  [](const RawValue& value) -> std::optional<UploadedFileInfo> {
                    auto token = ZendeskExtensions::GetToken(value);
                    // Without a token the conversion gives no value, while a missing content URL
                    // only becomes an empty string.
                    if (!token) return std::nullopt;
                    UploadedFileInfo info;
                    info.Token = *token;
                    info.ContentUrl = ZendeskExtensions::GetContentUrl(value).value_or("");
                    return info;
                  });
}

ImageLoader::ImageLoader(std::shared_ptr<ZendeskBehaviour> behaviour)
    : _behaviour(std::move(behaviour)) {
  if (!_behaviour) throw base::ArgumentNullException("behaviour");
}

void ImageLoader::Load(const std::string& url,
                       std::function<void(const platform::engine::WebRequest&)> onFinish) {
  Load(url, {}, std::move(onFinish));
}

void ImageLoader::Load(const std::string& url, const std::map<std::string, std::string>& headers,
                       std::function<void(const platform::engine::WebRequest&)> onFinish) {
  // The routine holds its own copies, so the loader may be a temporary, as in DownloadImageCmd.
  _behaviour->StartRoutine(LoadRoutine(url, headers, std::move(onFinish)));
}

DownloadImageCmd::DownloadImageCmd(std::string url, std::string storagePath,
                                   std::shared_ptr<ZendeskBehaviour> behaviour)
    : _url(std::move(url)), _storagePath(std::move(storagePath)), _behaviour(std::move(behaviour)) {
  if (!_behaviour) throw base::ArgumentNullException("behaviour");
}

void DownloadImageCmd::Execute() {
  if (!_url.starts_with("http://") && !_url.starts_with("https://")) {
    OnFinish(std::nullopt, HelpDeskError{0, "Only http and https attachments are downloaded"});
    return;
  }
  auto self = std::static_pointer_cast<DownloadImageCmd>(shared_from_this());
  ImageLoader(_behaviour).Load(_url, [self](const platform::engine::WebRequest& request) {
    self->OnLoaded(request);
  });
}

void DownloadImageCmd::OnLoaded(const platform::engine::WebRequest& request) {
  if (auto error = ZendeskExtensions::ToZendeskError(&request)) {
    OnFinish(std::nullopt, std::move(error));
    return;
  }
  // The file name is fixed, so a second download to the same storage path replaces the first.
  const auto path = std::filesystem::path(_storagePath) / StandardAttachmentName;
  std::span<const std::uint8_t> bytes;
  // Without a download handler the span stays empty and an empty file is written. The bytes are
  // used before this callback returns, while the request still exists.
  if (const auto* download = request.DownloadHandler()) bytes = download->Data();
  if (auto failure = WriteWhole(path, bytes)) {
    OnFinish(std::nullopt, HelpDeskError{0, *failure});
    return;
  }
  OnFinish(path.string(), std::nullopt);
}

}  // namespace plugins
