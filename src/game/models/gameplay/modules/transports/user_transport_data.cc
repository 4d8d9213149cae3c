#include "game/models/gameplay/modules/transports/user_transport_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserTransportData);
