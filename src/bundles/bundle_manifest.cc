#include "bundles/bundle_manifest.h"

#include "base/format.h"

namespace bundles {

std::string LoadingFailedError::ToString() const {
  return base::Format("[{0}] ({1}): {2}", Path,
                      ResponseCode ? base::Format("{0}", *ResponseCode) : std::string(), Message);
}

}  // namespace bundles
