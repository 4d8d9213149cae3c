# Sourced by the set-up scripts: ensure_packages PACKAGE... installs the Debian packages that are
# missing (as root, after apt-get update) or names them when not run as root.

# What every build of the client needs; the scripts add what their own steps need.
build_packages=(cmake ninja-build g++ lld ccache pkg-config libssl-dev zlib1g-dev
                libcurl4-openssl-dev libicu-dev libcpp-httplib-dev libgtest-dev libgmock-dev python3)
# What the benchmarks need; the default preset builds them (its tests run each once).
bench_packages=(libbenchmark-dev rapidjson-dev libsimdjson-dev nlohmann-json3-dev)

ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "missing packages (install them as root): ${missing[*]}" >&2
  fi
}
