# Installs the Debian packages the build needs, or says exactly how to.
# Sourced by ./play and ./test; $1 is "test" when the test tools are needed too.

PUZZLEDUO_PACKAGES="g++ cmake ninja-build ccache pkg-config libsdl2-dev libsdl2-image-dev
  libsdl2-ttf-dev libx11-dev libfontconfig-dev fonts-dejavu-core nlohmann-json3-dev
  libcurl4-openssl-dev"
PUZZLEDUO_TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev clang-format
  xvfb xauth xdotool python3"

# Compiles are cached outside the clone, so a fresh clone of the same code builds in minutes.
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/puzzleduo/ccache}
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true

puzzleduo_deps() {
    local wanted="$PUZZLEDUO_PACKAGES"
    [ "${1:-}" = test ] && wanted="$wanted $PUZZLEDUO_TEST_PACKAGES"
    local missing=""
    for p in $wanted; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing:$missing"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq $missing || {
            echo "apt-get could not install:$missing" >&2
            exit 1
        }
    else
        echo "Missing Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y$missing" >&2
        exit 1
    fi
}
