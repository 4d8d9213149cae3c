#pragma once

// The loopback servers' world (LoopbackAuthServer::World()), for the tests that change or read it.
// The servers' headers only declare it, so that a test that passes it on, or does not touch it,
// need not read the local server's records.

#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
