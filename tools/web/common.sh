# Shared by the web build's scripts (sourced, never run): where the cache
# lives, how Debian packages are installed, and emcc's own set-up.
#
# The cache sits outside the clone so a fresh clone on the same machine
# reuses it: ${CASTAWAY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/castaway-web}.

WEB_CACHE="${CASTAWAY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/castaway-web}"

die() {
  echo "web build: error: $*" >&2
  exit 1
}

note() {
  echo "web build: $*" >&2
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages named that are missing, as `make deps` does.
need_packages() {
  local missing="" p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
      missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  note "installing:$missing"
  as_root apt-get update -q || die "apt-get update failed"
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q $missing ||
    die "cannot install:$missing"
}

# emcc with a writable configuration of ours: Debian's ships a frozen cache
# in /usr, so the system libraries (libc, libc++, ...) are built into our
# cache instead, once per emcc version. Node is asked not to use its fetch,
# which emcc's scripts do not expect. Sets EMCC_VERSION and exports EM_CONFIG.
setup_emcc() {
  command -v emcc >/dev/null || die "emcc not found (Debian package emscripten)"
  export NODE_PATH=/usr/share/nodejs
  local system_config=/usr/share/emscripten/.emscripten
  [ -r "$system_config" ] || die "emscripten's configuration $system_config is missing"
  EMCC_VERSION=$(EM_CONFIG=$system_config emcc --version | sed -n '1s/.*) \([0-9][0-9.]*\).*/\1/p')
  [ -n "$EMCC_VERSION" ] || die "cannot read emcc's version"
  local dir="$WEB_CACHE/emscripten-$EMCC_VERSION"
  mkdir -p "$dir/cache" || die "cannot create $dir"
  local node
  node=$(command -v node) || die "node not found (Debian package nodejs)"
  {
    sed -e '/^FROZEN_CACHE/d' -e '/^NODE_JS/d' -e '/^CACHE/d' "$system_config"
    echo
  } >"$dir/config.new"
  cat >>"$dir/config.new" <<PY
FROZEN_CACHE = False
CACHE = '$dir/cache'
NODE_JS = ['$node', '--no-experimental-fetch']
PY
  if ! cmp -s "$dir/config.new" "$dir/config" 2>/dev/null; then
    mv "$dir/config.new" "$dir/config"
  else
    rm -f "$dir/config.new"
  fi
  export EM_CONFIG="$dir/config"
}
