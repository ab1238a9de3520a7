# Installs the web toolchain (Debian's emscripten, node and chromium) and builds the SDL2 family
# for WebAssembly from Debian's own source packages, once, into a cache outside the clone.
# Sourced by ./test and ./play --web; call puzzleduo_web_deps.

PUZZLEDUO_WEB_CACHE="${PUZZLEDUO_WEB_CACHE:-/var/cache/puzzleduo/web}"
PUZZLEDUO_WEB_PACKAGES="emscripten nodejs npm chromium dpkg-dev python3 fonttools cmake ninja-build
  nlohmann-json3-dev fonts-dejavu-core"

# Debian's node finds emscripten's helpers (acorn) only here.
export NODE_PATH=/usr/share/nodejs

puzzleduo_web_packages() {
    local missing=""
    for p in $PUZZLEDUO_WEB_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    # A node from another source may already provide node and npm.
    if command -v node >/dev/null && command -v npm >/dev/null; then
        missing=$(echo "$missing" | sed -e 's/ nodejs//' -e 's/ npm//')
    fi
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages for the web build. Install them with:" >&2
        echo "  sudo apt-get install -y$missing" >&2
        return 1
    fi
    echo "Installing:$missing"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
}

# apt-get source needs a deb-src entry; add one for the mirror already in use.
puzzleduo_web_sources() {
    if grep -rqs '^\(Types:.*deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return 0
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "apt-get source needs a deb-src entry for Debian bookworm main" >&2
        return 1
    fi
    local uri
    uri=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | grep -v security | head -1 | awk '{print $2}')
    [ -n "$uri" ] || uri=http://deb.debian.org/debian
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$uri" >/etc/apt/sources.list.d/puzzleduo-src.sources
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
}

# $1 source package, $2 stamp name, rest: extra CMake options.
puzzleduo_web_build_lib() {
    local package=$1 name=$2
    shift 2
    local stamp="$PUZZLEDUO_WEB_CACHE/$name.stamp"
    [ -f "$stamp" ] && return 0
    echo "Building $name for WebAssembly (once, into $PUZZLEDUO_WEB_CACHE)"
    local work="$PUZZLEDUO_WEB_CACHE/src/$name"
    rm -rf "$work" && mkdir -p "$work"
    (cd "$work" && apt-get source -qq --download-only "$package" >/dev/null 2>&1 &&
        dpkg-source -x ./*.dsc tree >/dev/null 2>&1) || return 1
    (cd "$work/tree" && emcmake cmake -S . -B build -G Ninja -Wno-dev \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_INSTALL_PREFIX="$PUZZLEDUO_WEB_CACHE/sysroot" \
        -DCMAKE_PREFIX_PATH="$PUZZLEDUO_WEB_CACHE/sysroot" \
        -DCMAKE_FIND_ROOT_PATH="$PUZZLEDUO_WEB_CACHE/sysroot" "$@" >"$work/configure.log" 2>&1 &&
        cmake --build build >"$work/build.log" 2>&1 &&
        cmake --install build >"$work/install.log" 2>&1) || {
        echo "Building $name failed; see $work/*.log" >&2
        return 1
    }
    rm -rf "$work/tree"
    touch "$stamp"
}

puzzleduo_web_deps() {
    puzzleduo_web_packages || return 1
    mkdir -p "$PUZZLEDUO_WEB_CACHE" || return 1
    local lib
    for lib in SDL2 SDL2_image freetype SDL2_ttf; do
        [ -f "$PUZZLEDUO_WEB_CACHE/$lib.stamp" ] || { puzzleduo_web_sources || return 1; break; }
    done
    puzzleduo_web_build_lib libsdl2 SDL2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF || return 1
    # Pictures through the decoders built into SDL2_image's own source: no libpng, no libjpeg.
    puzzleduo_web_build_lib libsdl2-image SDL2_image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
        -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON || return 1
    puzzleduo_web_build_lib freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON || return 1
    puzzleduo_web_build_lib libsdl2-ttf SDL2_ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_INSTALL=ON || return 1
}

# playwright-core, as tests/web/package-lock.json pins it, in a cache outside the clone; it
# drives Debian's chromium and downloads no browser. Prints the folder to put in NODE_PATH.
PUZZLEDUO_NPM_CACHE="${PUZZLEDUO_NPM_CACHE:-/var/cache/puzzleduo/npm}"

puzzleduo_browser_deps() {
    local here
    here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    if [ ! -x /usr/bin/chromium ]; then
        echo "Debian's chromium is not installed (/usr/bin/chromium)" >&2
        return 1
    fi
    if ! cmp -s "$here/tests/web/package-lock.json" "$PUZZLEDUO_NPM_CACHE/package-lock.json" ||
        [ ! -d "$PUZZLEDUO_NPM_CACHE/node_modules/playwright-core" ]; then
        mkdir -p "$PUZZLEDUO_NPM_CACHE" &&
            cp "$here/tests/web/package.json" "$here/tests/web/package-lock.json" "$PUZZLEDUO_NPM_CACHE/" &&
            (cd "$PUZZLEDUO_NPM_CACHE" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund >&2) || {
            echo "npm could not install playwright-core into $PUZZLEDUO_NPM_CACHE" >&2
            return 1
        }
    fi
    echo "$PUZZLEDUO_NPM_CACHE/node_modules"
}
