#include "plugins/clipboard/clipboard.h"

namespace plugins {

std::shared_ptr<IClipboard> ClipboardManager::Create() { return nullptr; }

}  // namespace plugins
