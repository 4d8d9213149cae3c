#!/usr/bin/env python3
"""Checks the #include "..." lines of src/, tests/ and bench/ against the layer order below.

usage: check_includes.py [ROOT]   (ROOT: the tree to check; by default this script's repository)

Each quoted include is resolved as the compiler finds it (beside the including file, then under
src/, then under tests/); includes that resolve outside the tree are not checked. The rules:
- a file includes its own layer and layers of a lower rank; layers of one rank never include
  each other;
- models never include view models or views, view models never include views (the KIND column),
  across core and game alike;
- nothing in src/ includes tests/; a test under tests/ takes the layer of the src/ folder it
  mirrors (tests/core/app is checked as src/core/app) and may include the test support library;
- the folders of src/ never include each other in a cycle; the units of the gameplay model
  and the protocol include only the units their row of the module table lists, and
  may include each other where the table gives the pair's reason (MODULE_TABLE);
- the local server never includes the client's gameplay model (FORBIDDEN).
Prints every problem as "path:line: text" and exits 1 when there is one.
"""

import os
import sys

# The layers from the bottom up: (name, rank, kind, folders). A folder belongs to the entry with
# the longest matching prefix; a folder of src/ that matches none is an error, so a new folder of
# the top levels gets its row here first.
LAYERS = [
    ("base", 0, None, ["src/base"]),
    ("json", 1, None, ["src/json"]),
    ("platform/http", 1, None, ["src/platform/http"]),
    ("platform/engine", 2, None, ["src/platform/engine"]),  # its web request is an HTTP client
    ("logging", 3, None, ["src/logging"]),  # the engine logger writes to the engine's console
    ("core/app", 4, None, ["src/core/app"]),
    ("core/models", 5, "models", ["src/core/models"]),
    ("core/view_models", 6, "view_models", ["src/core/view_models"]),
    ("core/views", 7, "views", ["src/core/views"]),
    # the platform's social-login SDKs, which the maker's plugins wrap
    ("platform/social_logins", 7, None, ["src/platform/social_logins"]),
    # the platform store's billing class, which the payments plugin wraps
    ("platform/billing", 7, None, ["src/platform/billing"]),
    # the bridge to the phone platform's Java side, which the maker's plugins call through
    ("platform/java", 7, None, ["src/platform/java"]),
    # the phone platform's analytics SDK, which the analytics wrapper calls
    ("platform/analytics", 7, None, ["src/platform/analytics"]),
    # the phone platform's mobile-ads SDK, which the ads service calls
    ("platform/ads", 7, None, ["src/platform/ads"]),
    # the phone platform's crash-reporting SDK, which the crash-report service calls
    ("platform/crash_reports", 7, None, ["src/platform/crash_reports"]),
    # the help desk's SDK, which the help-desk plugin wraps
    ("platform/helpdesk", 7, None, ["src/platform/helpdesk"]),
    ("bundles", 8, None, ["src/bundles"]),
    ("plugins", 8, None, ["src/plugins"]),
    ("platform", 8, None, ["src/platform"]),  # the facilities other than engine and http
    ("game/models", 9, "models", ["src/game/models"]),
    ("game/view_models", 10, "view_models", ["src/game/view_models"]),
    ("game/views", 11, "views", ["src/game/views"]),
    ("game/apps", 12, None, ["src/game/apps"]),
    ("apps", 13, None, ["src/apps"]),
    ("test support", 14, None, ["tests/support"]),
    ("fuzz targets", 15, None, ["tests/fuzz"]),
    ("benchmarks", 15, None, ["bench"]),  # may drive the loopback servers of the test support
]
KINDS = ["models", "view_models", "views"]  # each may include only the kinds before it
KIND_RULES = {
    ("models", "view_models"): "models never include view models",
    ("models", "views"): "models never include views",
    ("view_models", "views"): "view models never include views",
}

# Folder cycles that are known and not yet untangled: a cycle entirely inside one row's folders
# (a folder and what lies below it; several folders separated by spaces) is reported as a note,
# not a failure. Remove a row once its cycles are gone (the check fails on a row that no longer
# matches a cycle).
TOLERATED_CYCLES = {
    "src/json": "the library's root headers (value, record, json_main) and its sub-folders "
    "include each other",
}

# Includes refused whatever the layers allow: (including folder, included folder, why).
FORBIDDEN = [
    ("src/apps/local_server", "src/game/models/gameplay",
     "the local server is a second implementation of the game's rules, never the client's model"),
]

# The gameplay model and the protocol are held to the module table below: the folder cycle check
# lets a cycle of their folders alone pass, and the table says which of their units includes
# which (a cycle through a folder outside them fails as any other).
MODULE_REGION = ["src/game/models/gameplay", "src/game/models/protocol"]
MODULE_FLOORS = {"gameplay/ids": "below", "gameplay/assembly": "above"}


def module_unit(path):
    """The module table's unit of a file of the gameplay model or the protocol, or None: a
    module folder (gameplay/modules/<module>) or a folder beside the modules (gameplay/<folder>)
    with what lies below it, the files of gameplay/ or of gameplay/modules/ themselves, or the
    protocol."""
    folder = folder_of(path)
    if under(folder, "src/game/models/protocol"):
        return "protocol"
    if not under(folder, "src/game/models/gameplay"):
        return None
    parts = folder[len("src/game/models/"):].split("/")
    if len(parts) > 2 and parts[1] == "modules":
        return "/".join(parts[:3])
    return "/".join(parts[:2])


def in_module_region(folder):
    return any(under(folder, r) for r in MODULE_REGION)


def check_module_include(source, target):
    """Why an include of src/ between two units of the module table breaks it, or None."""
    a, b = module_unit(source), module_unit(target)
    if a is None or b is None or a == b or not under(source, "src"):
        return None
    if MODULE_FLOORS.get(b) == "above":
        return f"nothing includes {b}: its sources assemble the modules"
    if MODULE_FLOORS.get(a) == "below":
        return f"{a} lies below every module and includes none"
    if MODULE_FLOORS.get(b) == "below" or MODULE_FLOORS.get(a) == "above":
        return None
    if a not in MODULE_TABLE:
        return f"{a} has no row in the module table"
    if b not in MODULE_TABLE[a]:
        return f"the module table's row of {a} does not list {b}"
    return None


def module_includes(root, sources, includes):
    """The units of src/ in the module table's region, and the includes between them as
    {(unit, included unit)}."""
    units = {module_unit(path) for path in sources if under(path, "src")} - {None}
    edges = set()
    for source, _, text in includes:
        a = module_unit(source) if under(source, "src") else None
        if a is None:
            continue
        target = resolve(root, source, text)
        b = module_unit(target) if target else None
        if b is not None and b != a:
            edges.add((a, b))
    return units, edges


def check_module_table(root, sources, includes):
    """The problems of the module table: a two-way pair without its reason or with a
    placeholder, and a reason of two units of the tree that no longer include each other."""
    units, edges = module_includes(root, sources, includes)
    # A tree of the project (not one of planted faults) holds every unit of the table.
    whole = os.path.isfile(os.path.join(root, "CMakeLists.txt"))
    problems = [f"scripts/check_includes.py: {unit} has a row in the module table and no file: "
                f"remove its row" for unit in sorted(set(MODULE_TABLE) - units) if whole]
    for a, targets in sorted(MODULE_TABLE.items()):
        for b in targets:
            if a < b and a in MODULE_TABLE.get(b, ()) and (a, b) not in MODULE_PAIRS:
                problems.append(f"scripts/check_includes.py: {a} and {b} may include each other "
                                f"without a reason in MODULE_PAIRS")
    for (a, b), reason in sorted(MODULE_PAIRS.items()):
        if "REASON NEEDED" in reason:
            problems.append(f"scripts/check_includes.py: the reason of {a} and {b} in "
                            f"MODULE_PAIRS is a placeholder: write why they include each other")
        elif whole and not {(a, b), (b, a)} <= edges:
            problems.append(f"scripts/check_includes.py: {a} and {b} no longer include each "
                            f"other: remove their pair from MODULE_PAIRS and the one no longer "
                            f"included from the other's row")
    return problems


# The module table of the gameplay model (src/game/models/gameplay/ and protocol/, named from
# src/game/models/): each unit and the units it may include. A unit is a module folder
# (gameplay/modules/<module>) or a folder beside the modules (gameplay/<folder>) with
# what lies below it, the files of gameplay/ or of gameplay/modules/ themselves, or the
# protocol. The id floor (gameplay/ids) lies below every unit and includes none; the
# assembly floor (gameplay/assembly) lies above them all and nothing includes it. A new
# module adds its row; an include its row does not list fails the check, and so does a
# two-way pair without its reason in MODULE_PAIRS.
MODULE_TABLE = {
    "gameplay": [
        "gameplay/modules/ab_tests", "gameplay/modules/ads", "gameplay/modules/adventure_quests",
        "gameplay/modules/adviser", "gameplay/modules/alliances", "gameplay/modules/bank_storage",
        "gameplay/modules/challenges", "gameplay/modules/chat", "gameplay/modules/crafting",
        "gameplay/modules/daily_quests", "gameplay/modules/effects", "gameplay/modules/equipment",
        "gameplay/modules/factions", "gameplay/modules/hero", "gameplay/modules/inventory",
        "gameplay/modules/loyalty_programs", "gameplay/modules/map", "gameplay/modules/news",
        "gameplay/modules/offers", "gameplay/modules/raids", "gameplay/modules/rating",
        "gameplay/modules/recycling", "gameplay/modules/reports", "gameplay/modules/scenes",
        "gameplay/modules/session_chests", "gameplay/modules/skills", "gameplay/modules/support",
        "gameplay/modules/transactions", "gameplay/modules/transports",
        "gameplay/modules/user_normalization", "gameplay/normalization", "gameplay/settings",
        "protocol",
    ],
    "gameplay/auto_refresh": [
        "gameplay", "gameplay/modules/alliances", "gameplay/modules/user_normalization",
        "protocol",
    ],
    "gameplay/cache": [
        "gameplay",
    ],
    "gameplay/modules": [],
    "gameplay/modules/ab_tests": [
        "gameplay",
    ],
    "gameplay/modules/account": [
        "gameplay", "protocol",
    ],
    "gameplay/modules/ads": [
        "gameplay", "gameplay/modules/bank_storage", "gameplay/modules/crafting",
        "gameplay/modules/effects", "gameplay/modules/offers", "gameplay/modules/prizes",
        "gameplay/modules/scenes", "gameplay/modules/session_chests", "gameplay/normalization",
        "gameplay/notifications",
    ],
    "gameplay/modules/adventure_quests": [
        "gameplay", "gameplay/modules/factions", "gameplay/modules/inventory",
        "gameplay/modules/scenes", "gameplay/modules/user_normalization", "gameplay/normalization",
        "gameplay/notifications",
    ],
    "gameplay/modules/adviser": [
        "gameplay", "gameplay/modules/challenges", "gameplay/modules/crafting",
        "gameplay/modules/hero", "gameplay/modules/inventory", "gameplay/modules/map",
        "gameplay/modules/scenes", "gameplay/modules/user_normalization", "protocol",
    ],
    "gameplay/modules/alliances": [
        "gameplay", "gameplay/modules/account", "gameplay/modules/bank_storage",
        "gameplay/modules/hero", "gameplay/modules/map", "gameplay/modules/prizes",
        "gameplay/modules/user_normalization", "gameplay/notifications", "protocol",
    ],
    "gameplay/modules/app_rate": [
        "gameplay", "gameplay/modules/hero",
    ],
    "gameplay/modules/ban": [
        "gameplay",
    ],
    "gameplay/modules/bank_storage": [
        "gameplay", "gameplay/modules/account", "gameplay/modules/ads",
        "gameplay/modules/challenges", "gameplay/modules/crafting", "gameplay/modules/effects",
        "gameplay/modules/inventory", "gameplay/modules/offers", "gameplay/modules/prizes",
        "gameplay/modules/reports", "gameplay/modules/scenes", "gameplay/normalization",
        "gameplay/notifications", "protocol",
    ],
    "gameplay/modules/battle_log": [
        "gameplay", "gameplay/modules/scenes",
    ],
    "gameplay/modules/challenges": [
        "gameplay", "gameplay/modules/account", "gameplay/modules/bank_storage",
        "gameplay/modules/effects",
        "gameplay/modules/hero", "gameplay/modules/inventory", "gameplay/modules/map",
        "gameplay/modules/prizes", "gameplay/modules/scenes", "gameplay/notifications",
    ],
    "gameplay/modules/chat": [
        "gameplay", "gameplay/modules/alliances", "protocol",
    ],
    "gameplay/modules/common": [
        "gameplay",
    ],
    "gameplay/modules/crafting": [
        "gameplay", "gameplay/modules/account", "gameplay/modules/alliances",
        "gameplay/modules/challenges", "gameplay/modules/daily_quests", "gameplay/modules/hero",
        "gameplay/modules/inventory", "gameplay/modules/scenes", "gameplay/normalization",
        "gameplay/notifications", "protocol",
    ],
    "gameplay/modules/daily_quests": [
        "gameplay", "gameplay/modules/account", "gameplay/modules/bank_storage",
        "gameplay/modules/challenges", "gameplay/modules/hero", "gameplay/modules/prizes",
        "gameplay/modules/scenes", "gameplay/notifications", "protocol",
    ],
    "gameplay/modules/effects": [
        "gameplay", "gameplay/modules", "gameplay/modules/hero", "gameplay/normalization",
    ],
    "gameplay/modules/equipment": [
        "gameplay", "gameplay/modules", "gameplay/modules/hero", "gameplay/modules/inventory",
        "gameplay/modules/scenes", "gameplay/modules/transports",
    ],
    "gameplay/modules/factions": [
        "gameplay", "gameplay/modules/adventure_quests", "gameplay/modules/bank_storage",
        "gameplay/modules/effects", "gameplay/modules/hero", "gameplay/modules/prizes",
        "gameplay/modules/scenes", "gameplay/modules/user_normalization", "gameplay/notifications",
    ],
    "gameplay/modules/game_settings": [
        "gameplay",
    ],
    "gameplay/modules/hero": [
        "gameplay", "gameplay/modules", "gameplay/modules/account", "gameplay/modules/alliances",
        "gameplay/modules/challenges",
        "gameplay/modules/effects", "gameplay/modules/inventory", "gameplay/modules/map",
        "gameplay/modules/raids", "gameplay/modules/scenes", "gameplay/modules/transports",
        "gameplay/modules/user_normalization", "gameplay/normalization", "gameplay/notifications",
        "protocol",
    ],
    "gameplay/modules/inventory": [
        "gameplay", "gameplay/modules", "gameplay/modules/adventure_quests",
        "gameplay/modules/alliances", "gameplay/modules/bank_storage",
        "gameplay/modules/challenges", "gameplay/modules/crafting",
        "gameplay/modules/daily_quests", "gameplay/modules/effects", "gameplay/modules/factions",
        "gameplay/modules/hero", "gameplay/modules/map", "gameplay/modules/raids",
        "gameplay/modules/scenes", "gameplay/modules/skills", "gameplay/modules/transports",
        "gameplay/notifications", "gameplay/preliminary", "gameplay/settings", "protocol",
    ],
    "gameplay/modules/loyalty_programs": [
        "gameplay", "gameplay/modules/bank_storage", "gameplay/modules/map",
        "gameplay/modules/prizes", "gameplay/modules/scenes",
    ],
    "gameplay/modules/map": [
        "gameplay", "gameplay/modules/account", "gameplay/modules/adviser",
        "gameplay/modules/alliances", "gameplay/modules/ban", "gameplay/modules/bank_storage",
        "gameplay/modules/crafting", "gameplay/modules/effects", "gameplay/modules/hero",
        "gameplay/modules/inventory", "gameplay/modules/loyalty_programs",
        "gameplay/modules/prizes", "gameplay/modules/raids", "gameplay/modules/scenes",
        "gameplay/modules/stats", "gameplay/modules/transports",
        "gameplay/modules/user_normalization", "gameplay/normalization", "gameplay/notifications",
        "protocol",
    ],
    "gameplay/modules/news": [
        "gameplay", "protocol",
    ],
    "gameplay/modules/offers": [
        "gameplay", "gameplay/modules/account", "gameplay/modules/bank_storage",
        "gameplay/modules/hero", "gameplay/modules/prizes", "gameplay/modules/scenes",
        "gameplay/modules/user_normalization", "gameplay/normalization", "gameplay/notifications",
        "protocol",
    ],
    "gameplay/modules/opened_forms": [
        "gameplay",
    ],
    "gameplay/modules/prizes": [
        "gameplay/modules/ads", "gameplay/modules/bank_storage", "gameplay/modules/effects",
        "gameplay/notifications", "protocol",
    ],
    "gameplay/modules/raids": [
        "gameplay", "gameplay/modules/account", "gameplay/modules/alliances",
        "gameplay/modules/bank_storage",
        "gameplay/modules/hero", "gameplay/modules/inventory", "gameplay/modules/map",
        "gameplay/modules/scenes",
        "gameplay/modules/transports", "gameplay/normalization", "gameplay/notifications",
    ],
    "gameplay/modules/rating": [
        "gameplay", "gameplay/modules/alliances",
    ],
    "gameplay/modules/recycling": [
        "gameplay", "gameplay/modules/account", "gameplay/modules/crafting",
        "gameplay/modules/inventory", "gameplay/modules/scenes",
        "gameplay/modules/user_normalization", "gameplay/normalization", "protocol",
    ],
    "gameplay/modules/reports": [
        "gameplay", "gameplay/modules/prizes",
    ],
    "gameplay/modules/scenes": [
        "gameplay", "gameplay/modules", "gameplay/modules/account",
        "gameplay/modules/adventure_quests", "gameplay/modules/adviser",
        "gameplay/modules/alliances", "gameplay/modules/bank_storage",
        "gameplay/modules/battle_log", "gameplay/modules/challenges", "gameplay/modules/common",
        "gameplay/modules/crafting", "gameplay/modules/daily_quests", "gameplay/modules/effects",
        "gameplay/modules/equipment", "gameplay/modules/factions", "gameplay/modules/hero",
        "gameplay/modules/inventory", "gameplay/modules/map", "gameplay/modules/opened_forms",
        "gameplay/modules/raids", "gameplay/modules/recycling", "gameplay/modules/stats",
        "gameplay/modules/transports", "gameplay/modules/user_normalization",
        "gameplay/normalization", "gameplay/notifications", "gameplay/preliminary", "protocol",
    ],
    "gameplay/modules/session_chests": [
        "gameplay", "gameplay/modules/bank_storage", "gameplay/modules/challenges",
        "gameplay/modules/common", "gameplay/modules/effects", "gameplay/modules/prizes",
        "gameplay/modules/scenes", "gameplay/notifications",
    ],
    "gameplay/modules/skills": [
        "gameplay", "gameplay/modules/account", "gameplay/modules/effects",
        "gameplay/modules/hero", "gameplay/modules/inventory", "gameplay/modules/scenes",
        "gameplay/notifications", "protocol",
    ],
    "gameplay/modules/stats": [
        "gameplay", "gameplay/modules/scenes",
    ],
    "gameplay/modules/support": [
        "gameplay", "gameplay/notifications",
    ],
    "gameplay/modules/transactions": [
        "gameplay", "gameplay/modules/account", "gameplay/modules/bank_storage",
        "gameplay/modules/offers", "gameplay/modules/prizes", "gameplay/notifications",
    ],
    "gameplay/modules/transports": [
        "gameplay", "gameplay/modules", "gameplay/modules/hero", "gameplay/modules/inventory",
        "gameplay/modules/map", "gameplay/modules/scenes", "gameplay/modules/user_normalization",
        "gameplay/normalization", "protocol",
    ],
    "gameplay/modules/user_normalization": [
        "gameplay", "gameplay/modules", "gameplay/normalization",
    ],
    "gameplay/normalization": [
        "gameplay", "gameplay/modules/challenges", "gameplay/modules/crafting",
        "gameplay/modules/daily_quests", "gameplay/modules/hero",
        "gameplay/modules/loyalty_programs", "gameplay/modules/map",
        "gameplay/modules/opened_forms", "gameplay/modules/scenes", "gameplay/modules/transports",
        "gameplay/modules/user_normalization", "gameplay/notifications",
    ],
    "gameplay/notifications": [
        "gameplay", "gameplay/modules/game_settings",
    ],
    "gameplay/preliminary": [
        "gameplay", "gameplay/modules/inventory", "gameplay/modules/scenes", "protocol",
    ],
    "gameplay/settings": [
        "gameplay", "gameplay/modules/ads", "gameplay/modules/adviser",
        "gameplay/modules/alliances", "gameplay/modules/app_rate", "gameplay/modules/bank_storage",
        "gameplay/modules/challenges", "gameplay/modules/daily_quests",
        "gameplay/modules/factions", "gameplay/modules/hero", "gameplay/modules/inventory",
        "gameplay/modules/loyalty_programs", "gameplay/modules/map", "gameplay/modules/raids",
        "gameplay/modules/rating", "gameplay/modules/scenes", "gameplay/modules/session_chests",
        "gameplay/modules/skills", "gameplay/modules/transactions",
        "gameplay/modules/user_normalization",
    ],
    "protocol": [
        "gameplay", "gameplay/modules/adviser", "gameplay/modules/alliances",
        "gameplay/preliminary",
    ],
}
# Why the units of each two-way pair include each other.
MODULE_PAIRS = {
    ("gameplay", "gameplay/modules/ab_tests"):
        "the static data holds the tests' static records; their wrapper is a gameplay wrapper "
        'over the static data service',
    ("gameplay", "gameplay/modules/ads"):
        "the static data holds the ads' static records; the ads wrapper works on the player's "
        'wrapper and the server settings',
    ("gameplay", "gameplay/modules/adventure_quests"):
        "the static data holds the quests' static records; the quests' wrapper records its "
        "edits in the model's undo and events",
    ("gameplay", "gameplay/modules/adviser"):
        "the static data holds the adviser's static records; the adviser's wrapper is a "
        'gameplay wrapper',
    ("gameplay", "gameplay/modules/alliances"):
        'the refresh, the sign-in result and the composite model carry the alliance notes; the '
        'alliance wrappers are gameplay wrappers of the model',
    ("gameplay", "gameplay/modules/bank_storage"):
        "the static data holds the bank's and reward chests' static records; the bank's wrapper "
        "works on the player's wrapper and the static data",
    ("gameplay", "gameplay/modules/challenges"):
        "the static data holds the challenges' static records; their wrapper records its edits "
        "in the model's undo and events",
    ("gameplay", "gameplay/modules/chat"):
        "the refresh and the composite model hold the chat's refresh and wrapper; the chat's "
        "wrapper is refreshed by the model's auto refresh",
    ("gameplay", "gameplay/modules/crafting"):
        'the static data holds the crafting records; the crafting wrapper reads the static data '
        "and records its edits in the model's undo",
    ("gameplay", "gameplay/modules/daily_quests"):
        "the static data holds the daily quests' static records; their wrapper records its "
        "edits in the model's undo and events",
    ("gameplay", "gameplay/modules/effects"):
        "the static data holds the effects' records and the user wrapper makes the effects "
        'wrapper; that wrapper is a gameplay wrapper of the model',
    ("gameplay", "gameplay/modules/equipment"):
        'the user wrapper makes the equipment wrapper, which is a gameplay wrapper over the '
        'static data',
    ("gameplay", "gameplay/modules/factions"):
        "the static data holds the factions' static records; their wrapper records its edits in "
        "the model's undo and events",
    ("gameplay", "gameplay/modules/hero"):
        "the static data holds the hero's static records and the user wrapper makes the hero's "
        "wrapper, which works on the player's wrapper",
    ("gameplay", "gameplay/modules/inventory"):
        "the static data holds the inventory's static records and the user wrapper makes the "
        "inventory wrappers, which work on the player's wrapper and the model",
    ("gameplay", "gameplay/modules/loyalty_programs"):
        "the static data holds the programs' static records; their wrapper reads the server "
        "settings and the time through the player's wrapper",
    ("gameplay", "gameplay/modules/map"):
        "the static data holds the map's records, and the refresh and the composite model track "
        "its blocks; the map's wrapper works on the player's wrapper",
    ("gameplay", "gameplay/modules/news"):
        'the sign-in result carries the news; the news wrapper is a gameplay wrapper of the '
        'model',
    ("gameplay", "gameplay/modules/offers"):
        "the static data holds the offers' static records; the offers' wrapper works on the "
        "player's wrapper and the model's events",
    ("gameplay", "gameplay/modules/raids"):
        "the static data holds the raids' static records; the raids' wrapper works on the "
        "player's wrapper and data",
    ("gameplay", "gameplay/modules/rating"):
        "the static data, the sign-in result and the composite model hold the ratings' records "
        'and wrapper, a gameplay wrapper',
    ("gameplay", "gameplay/modules/recycling"):
        'the static data holds the recycling records; the recycling wrapper records its edits '
        "in the model's undo and normalizer",
    ("gameplay", "gameplay/modules/reports"):
        "the static data holds the reports' static records; their wrapper works on the player's "
        "wrapper and the model's events",
    ("gameplay", "gameplay/modules/scenes"):
        "the static data holds the scenes' records and the player's wrapper hands out the "
        "scenes; the scene wrappers work on the player's wrapper and the model",
    ("gameplay", "gameplay/modules/session_chests"):
        "the static data holds the chests' static records; their wrapper works on the player's "
        'wrapper and the server settings',
    ("gameplay", "gameplay/modules/skills"):
        "the static data holds the skills' static records; the skills' wrapper works on the "
        "player's wrapper and the static data",
    ("gameplay", "gameplay/modules/support"):
        "the composite model makes the support wrapper, which keeps its state in the device's "
        "local settings service of the model",
    ("gameplay", "gameplay/modules/transactions"):
        "the sign-in result carries the payment service; the transactions' wrapper works on the "
        "player's data and wrapper",
    ("gameplay", "gameplay/modules/transports"):
        "the static data holds the transports' records and the user wrapper makes their "
        "wrapper, which records its edits in the model's undo",
    ("gameplay", "gameplay/modules/user_normalization"):
        "the player's wrapper and common data hand out the normalization wrapper, which reads "
        "the player's data and the model",
    ("gameplay", "gameplay/normalization"):
        "the player's common data is normalizable and runs the normalization events, which read "
        'the model and its services',
    ("gameplay", "gameplay/settings"):
        "the sign-in result carries the game settings, which hold the auto refresh's settings",
    ("gameplay", "protocol"):
        "the auto refresh reads the envelopes, and the user envelope carries the player's data",
    ("gameplay/modules/ads", "gameplay/modules/bank_storage"):
        "an ad's reward fills the bank, and the bank's chests are opened by watching an ad",
    ("gameplay/modules/ads", "gameplay/modules/prizes"):
        "an ad's reward is a prize, and a prize may be an ad's reward",
    ("gameplay/modules/adventure_quests", "gameplay/modules/factions"):
        "a faction event quest names its faction and plans the faction's expire-soon push, and "
        "the factions hand out those quests",
    ("gameplay/modules/adventure_quests", "gameplay/modules/inventory"):
        "a task is read from the giver's storage and its reward goes into the pockets, and the "
        "inventory's deliveries fill that storage by the quest's layout",
    ("gameplay/modules/adventure_quests", "gameplay/modules/scenes"):
        "a quest's step acts on a scene's objects, and a scene reports its progress to the "
        'quests',
    ("gameplay/modules/adviser", "protocol"):
        "the adviser's triggers travel in the user envelope, which carries their records",
    ("gameplay/modules/adviser", "gameplay/modules/map"):
        "the map's moves out of a scene reset the adviser's scene counts, and a hint shown "
        "counts for the scene while the hero stands in one",
    ("gameplay/modules/adviser", "gameplay/modules/scenes"):
        "the portal resets the adviser's scene counts, and the adviser's conditions read the "
        "sector's buildings and the current scene's objects and treasures",
    ("gameplay/modules/alliances", "gameplay/modules/hero"):
        "the hero's experience earns points in the alliance missions, and joining an alliance "
        "needs the hero's level",
    ("gameplay/modules/alliances", "gameplay/modules/map"):
        'the alliance notes are placed on map areas, and the map shows and fetches the notes',
    ("gameplay/modules/alliances", "protocol"):
        "the alliance envelope carries the alliance's records, and the alliance commands raise "
        'the alliance error codes',
    ("gameplay/modules/bank_storage", "gameplay/modules/inventory"):
        "the bank holds inventory items, and the inventory's bank items are of the bank's types",
    ("gameplay/modules/bank_storage", "gameplay/modules/offers"):
        'a bank purchase is an offer, and an offer may fill the bank',
    ("gameplay/modules/bank_storage", "gameplay/modules/prizes"):
        'the bank hands out prizes, and a prize may be a bank item',
    ("gameplay/modules/bank_storage", "gameplay/modules/scenes"):
        "the bank's steps act on the scene's objects, and a scene's bank object opens the bank",
    ("gameplay/modules/bank_storage", "gameplay/modules/challenges"):
        "the points chest's prize goes into the bank, and a bank good may give challenge points",
    ("gameplay/modules/battle_log", "gameplay/modules/scenes"):
        "the battle log names scene objects, and a scene's battle writes the log",
    ("gameplay/modules/challenges", "gameplay/modules/hero"):
        "the hero's experience advances the challenges' goals, and the challenge tiers follow the "
        "hero's level",
    ("gameplay/modules/challenges", "gameplay/modules/inventory"):
        "crafting, collecting and placing advance the challenges' goals, and a kill goal matches "
        "the weapon's item type and attack",
    ("gameplay/modules/challenges", "gameplay/modules/scenes"):
        "kills, upgrades and opened chests in a scene advance the challenges' goals, and a kill "
        "goal matches the scene's type",
    ("gameplay/modules/crafting", "gameplay/modules/inventory"):
        'crafting takes ingredients from and delivers into the storages, and the inventory '
        'applies blueprints and reads the ingredient types',
    ("gameplay/modules/crafting", "gameplay/modules/scenes"):
        "crafting runs on a scene's workstations, and a scene's objects read their crafting",
    ("gameplay/modules/crafting", "gameplay/normalization"):
        'crafting takes part in the normalization pass, and the pass completes the crafting',
    ("gameplay/modules/daily_quests", "gameplay/modules/scenes"):
        "kills and opened loot in a scene advance the daily quests, and the daily quest "
        "commands apply their replies as the scene commands do",
    ("gameplay/modules/effects", "gameplay/modules/hero"):
        'an effect acts on the hero, and the hero holds its effects',
    ("gameplay/modules/equipment", "gameplay/modules/scenes"):
        "the equipment reads the scenes' battle parameters, and a scene's battle reads the "
        'equipment',
    ("gameplay/modules/factions", "gameplay/modules/scenes"):
        "a faction claim's reply is applied as a scene reply is, and a kill in a scene advances "
        "the factions' achievements",
    ("gameplay/modules/hero", "gameplay/modules/inventory"):
        'the hero uses and equips items, and the items act on the hero',
    ("gameplay/modules/hero", "gameplay/modules/map"):
        "the hero moves on the map, and the map reads the hero's state",
    ("gameplay/modules/hero", "gameplay/modules/scenes"):
        'the hero lives in a scene and fights its objects, and a scene acts on the hero',
    ("gameplay/modules/hero", "gameplay/modules/transports"):
        'the hero travels by transport, and a transport carries the hero',
    ("gameplay/modules/hero", "gameplay/normalization"):
        "the hero's state is normalizable, and the normalization events act on the hero",
    ("gameplay/modules/hero", "gameplay/modules/raids"):
        "the revival ends or drops the raid and records the stolen items, and a raid ends by "
        'time only while the hero lives',
    ("gameplay/modules/inventory", "gameplay/modules/map"):
        "an item moves the player on the map, and the map reads the inventory's containers",
    ("gameplay/modules/inventory", "gameplay/modules/raids"):
        "the PvP chests' rules read the raids, and a chest-opening order names its chest's slot "
        'and storage',
    ("gameplay/modules/inventory", "gameplay/modules/scenes"):
        "items are placed, collected and stored in a scene's objects, and a scene's objects "
        'hold inventories',
    ("gameplay/modules/inventory", "gameplay/modules/skills"):
        "an item teaches a skill, and the skills read the items' types",
    ("gameplay/modules/inventory", "gameplay/modules/transports"):
        'items are stored in transports, and a transport holds an inventory',
    ("gameplay/modules/inventory", "gameplay/preliminary"):
        "an item's use is a preliminary action, and the preliminary actions apply items",
    ("gameplay/modules/inventory", "gameplay/settings"):
        "the inventory reads the game settings, which hold the inventory's settings",
    ("gameplay/modules/loyalty_programs", "gameplay/modules/map"):
        "a program's notice is a map notification, and the map's notices read the programs",
    ("gameplay/modules/map", "gameplay/modules/raids"):
        'a raid is fought on the map, and the map reads the raids',
    ("gameplay/modules/map", "gameplay/modules/scenes"):
        "the map's sectors open scenes, and a scene reads its place on the map",
    ("gameplay/modules/map", "gameplay/modules/transports"):
        'the map moves the transports, and a transport travels on the map',
    ("gameplay/modules/map", "gameplay/normalization"):
        "the map's state is normalizable, and the normalization events move on the map",
    ("gameplay/modules/raids", "gameplay/modules/scenes"):
        "a raid acts on a scene's objects, and a scene reads its raids",
    ("gameplay/modules/recycling", "gameplay/modules/scenes"):
        "recycling runs on a scene's objects, and a scene's objects read their recycling",
    ("gameplay/modules/scenes", "gameplay/modules/stats"):
        "a scene counts the player's stats, and the stats are kept by scene type",
    ("gameplay/modules/scenes", "gameplay/modules/transports"):
        "a transport stands in a scene, and a transport's steps act on the scene",
    ("gameplay/modules/scenes", "gameplay/normalization"):
        "a scene's objects are normalizable, and the normalization events edit the scenes",
    ("gameplay/modules/scenes", "gameplay/preliminary"):
        "a scene's action is a preliminary action, and the preliminary actions act on the "
        'scenes',
    ("gameplay/modules/transports", "gameplay/normalization"):
        "a transport's state is normalizable, and the normalization events act on the "
        'transports',
    ("gameplay/modules/user_normalization", "gameplay/normalization"):
        "the player's normalization runs the normalization pass, and the pass reads the "
        "player's normalization",
    ("gameplay/preliminary", "protocol"):
        'the preliminary actions travel in the user envelope, which carries their records',
}
# End of the module table.

# Not part of the tree: the planted faults of this check and of check_file_local_names.py.
SKIPPED = ["tests/include_layers", "tests/file_local_names"]

SOURCE_ROOTS = ["src", "tests", "bench"]
INCLUDE_ROOTS = ["src", "tests"]  # the compiler's -I order
EXTENSIONS = (".h", ".hh", ".hpp", ".inc", ".inl", ".ipp", ".cc", ".cpp", ".cxx")
TEST_SUPPORT = "tests/support"


def under(path, folder):
    return path == folder or path.startswith(folder + "/")


_PREFIXES = sorted(
    ((folder, (name, rank, kind)) for name, rank, kind, folders in LAYERS for folder in folders),
    key=lambda entry: -len(entry[0]))


def layer_of(folder):
    """The layer of a folder (repository-relative, "/"-separated), or None."""
    for prefix, layer in _PREFIXES:
        if under(folder, prefix):
            return layer
    if under(folder, "tests"):
        mirrored = "src" + folder[len("tests"):]
        if mirrored != "src":
            return layer_of(mirrored)
    return None


def scan(root):
    """The source files of the tree and their quoted includes, (file, line, text), sorted."""
    sources, found = [], []
    for top in SOURCE_ROOTS:
        for directory, subdirs, files in os.walk(os.path.join(root, top)):
            rel_dir = os.path.relpath(directory, root).replace(os.sep, "/")
            subdirs[:] = sorted(d for d in subdirs
                                if not any(under(rel_dir + "/" + d, s) for s in SKIPPED))
            for name in sorted(files):
                if not name.endswith(EXTENSIONS):
                    continue
                rel = rel_dir + "/" + name
                sources.append(rel)
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        stripped = text.strip()
                        if not stripped.startswith("#"):
                            continue
                        directive = stripped[1:].lstrip()
                        if not directive.startswith("include"):
                            continue
                        rest = directive[len("include"):].lstrip()
                        if rest.startswith('"') and '"' in rest[1:]:
                            found.append((rel, number, rest[1:rest.index('"', 1)]))
    return sources, found


def resolve(root, including, text):
    """The repository-relative path an include names, or None when it lies outside the tree."""
    for base in [os.path.dirname(including)] + INCLUDE_ROOTS:
        candidate = os.path.normpath(os.path.join(base, text)).replace(os.sep, "/")
        if not candidate.startswith("../") and os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def folder_of(path):
    return path.rsplit("/", 1)[0]


def check_include(source, target):
    """Why an include of target from source breaks the layering, or None."""
    source_dir, target_dir = folder_of(source), folder_of(target)
    if under(source, "src") and under(target, "tests"):
        return "nothing in src/ includes tests/"
    if under(target, TEST_SUPPORT) and under(source, "tests"):
        return None  # tests build on their support library
    for including, included, why in FORBIDDEN:
        if under(source, including) and under(target, included):
            return why
    a, b = layer_of(source_dir), layer_of(target_dir)
    if a is None or b is None:
        return None  # reported once per folder
    if a[2] and b[2] and KINDS.index(b[2]) > KINDS.index(a[2]):
        return KIND_RULES[(a[2], b[2])]
    if a == b:
        return None
    if b[1] > a[1]:
        return f"{b[0]} lies above {a[0]}"
    if b[1] == a[1]:
        return f"{a[0]} and {b[0]} are of one rank and never include each other"
    return None


def strongly_connected(graph):
    """The strongly connected components of graph (node -> set of nodes), Tarjan's algorithm."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for succ in sorted(graph.get(node, ())):
            if succ not in index:
                visit(succ)
                low[node] = min(low[node], low[succ])
            elif succ in on_stack:
                low[node] = min(low[node], index[succ])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            components.append(sorted(component))

    sys.setrecursionlimit(max(sys.getrecursionlimit(), 10000))
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return components


def check(root):
    """Prints the problems of the tree at root; returns how many there are."""
    sources, includes = scan(root)
    problems = []
    unplaced = {}  # folder -> its first file
    for path in sources:
        if layer_of(folder_of(path)) is None:
            unplaced.setdefault(folder_of(path), path)
    edges = {}  # (from folder, to folder) -> the includes that make the edge, in file order
    for source, line, text in includes:
        target = resolve(root, source, text)
        if target is None:
            continue
        reason = check_include(source, target) or check_module_include(source, target)
        if reason:
            a, b = (layer_of(folder_of(path)) for path in (source, target))
            if under(target, "tests") and not under(target, TEST_SUPPORT):
                b = ("tests",)
            names = f'{a[0] if a else "?"} includes {b[0] if b else "?"} ("{text}")'
            problems.append(f"{source}:{line}: {names}: {reason}")
        if under(source, "src") and under(target, "src") and folder_of(source) != folder_of(target):
            edges.setdefault((folder_of(source), folder_of(target)), []).append((source, line, text))
    for folder, path in sorted(unplaced.items()):
        problems.append(f"{path}: {folder} is in no layer of scripts/check_includes.py")
    problems += check_module_table(root, sources, includes)

    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
    used = set()
    for component in strongly_connected(graph):
        if len(component) < 2 or all(map(in_module_region, component)):
            continue  # the module table holds the units of its region
        tolerated = next((p for p in TOLERATED_CYCLES
                          if all(any(under(f, q) for q in p.split()) for f in component)), None)
        if tolerated:
            used.add(tolerated)
            print(f"note: tolerated include cycle among {len(component)} folders of {tolerated}: "
                  f"{TOLERATED_CYCLES[tolerated]}")
            continue
        lines = [f"include cycle among {', '.join(component)}:"]
        members = set(component)
        for (a, b), made_by in sorted(edges.items()):
            if a in members and b in members:
                source, line, text = made_by[0]
                more = f" (and {len(made_by) - 1} more such)" if len(made_by) > 1 else ""
                lines.append(f'  {source}:{line}: includes "{text}"{more}')
        problems.append("\n".join(lines))
    for prefix in sorted(set(TOLERATED_CYCLES) - used):
        if not all(os.path.isdir(os.path.join(root, q)) for q in prefix.split()):
            continue  # a tree without these folders (the planted faults)
        problems.append(f"scripts/check_includes.py: {prefix} no longer has an include cycle: "
                        f"remove it from TOLERATED_CYCLES")

    for problem in problems:
        print(problem)
    if problems:
        print(f"include check: {len(problems)} problem{'s' if len(problems) > 1 else ''}")
    else:
        print(f"include check: the {len(includes)} includes of {len(sources)} files follow the "
              f"layer order")
    return len(problems)


def main(argv):
    if len(argv) > 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(__file__), "..")
    if not os.path.isdir(os.path.join(root, "src")):
        print(f"check_includes.py: {root} has no src/ folder", file=sys.stderr)
        return 2
    return 1 if check(root) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
