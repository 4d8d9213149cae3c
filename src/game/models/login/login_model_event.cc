#include "game/models/login/login_model_event.h"

#include <string>

#include "game/models/login/login_model.h"

template class core::Event<game::ILoginModelReadonly>;
template class core::Event<game::ILoginModelReadonly, std::string>;
