#pragma once

// Developer-tool commands to an explicitly given address with the plain server envelope: no
// segment choice, no failover, no network command factory. A concrete command sets its URL and
// server method in its constructor and fills the hooks of its form (see velmora_form.h); it
// creates its plain server network command itself, which registers with the network command
// coordinator. Errors are routed as the game's, under the server method.

#include <memory>

#include "base/exceptions.h"
#include "core/app/app_contracts.h"
#include "core/models/commands/cmd_input_output.h"
#include "core/models/commands/network_cmd.h"
#include "core/models/commands/velmora_logic_cmd.h"
#include "core/models/network/velmora_cmd.h"
#include "game/models/commands/velmora_form.h"

namespace game {

template <class TInput = void, class TOutput = void>
class EditorLogicCmd
    : public detail::VelmoraForm<
          core::VelmoraLogicCmd<core::VelmoraCmdInput<TInput>, core::VelmoraCmdOutput<TOutput>,
                                EditorLogicCmd<TInput, TOutput>>,
          TInput, TOutput> {
 protected:
  // The backend is only required, not kept: ArgumentNullException "backend" ("backend
  // required") without it.
  explicit EditorLogicCmd(const core::IAppBackend* backend) {
    if (!backend) throw base::ArgumentNullException("backend", "backend required");
  }

  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd() override {
    return std::make_shared<core::VelmoraCmdFor<TInput, TOutput>>(this->shared_from_this());
  }
};

template <class TInput>
using EditorLogicInputCmd = EditorLogicCmd<TInput, void>;

template <class TOutput>
using EditorLogicOutputCmd = EditorLogicCmd<void, TOutput>;

}  // namespace game
