#pragma once

// Every contract; include this (not the single ones) wherever values are written or read, so
// that each kind's contract is seen before it is used.
#include "json/contracts/contract_base.h"
#include "json/contracts/dictionary_contract.h"
#include "json/contracts/holder_contract.h"
#include "json/contracts/object_contract.h"
#include "json/contracts/scalar_contracts.h"
#include "json/contracts/sequence_contract.h"
