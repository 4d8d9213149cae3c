/*
 * Defines the JSON writes of the Scene and SceneData records.
 */
#include "apps/local_server/scene_records.h"

#include "json/record_define.h"

JSON_RECORD_DEFINE_WRITES(local_server::Scene);
JSON_RECORD_DEFINE_WRITES(local_server::SceneData);
