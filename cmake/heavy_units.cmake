# The units measured over 1 GB of compiler memory (scripts/build_report.sh --heavy):
# they compile in the heavy job pool.
set(GAMECLIENT_HEAVY_UNITS
    tests/game/models/login/login_e2e_account_test.cc
    tests/game/models/login/sign_in_cmd_test.cc
)
