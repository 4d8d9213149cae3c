# Sourced by the scripts that build: configure_preset PRESET [cmake arguments...] configures a
# preset with the flags every script shares, so that scripts/run.sh and scripts/test.sh build the
# same objects of the client, and sets up the compiler cache they share.

# One cache for every clone on the machine (ccache's own default folder, unless CCACHE_DIR says
# otherwise): paths below the source root are hashed relative to it, and the presets' build
# folders are not hashed, so another clone, or another preset's build of the same flags, takes
# the objects built here.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# Room for the default, developer, sanitizer and clang builds of a few clones at once (with line
# tables only and ccache's compression, one default build's objects take about 0.2 GB); more
# would only take disk that a shared machine may not have.
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}

configure_preset() {
  local preset=$1
  shift
  cmake --preset "$preset" -DGAMECLIENT_WERROR="${GAMECLIENT_WERROR:-OFF}" "$@"
}
