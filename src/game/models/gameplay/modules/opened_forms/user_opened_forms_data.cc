/*
 * Expands the JSON definitions for the record declared in the header.
 */
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserOpenedFormsData);
