#!/usr/bin/env bash
# Installs the Debian packages the build needs; sourced by play.sh and test.sh.
# As root it installs only the missing ones (not what they merely recommend, and without
# upgrading anything already installed); otherwise it prints the one command to run and stops.
saga_need_packages() {
    local pkgs=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
                libsdl2-dev libsdl2-mixer-dev libstb-dev libpugixml-dev libpixman-1-dev
                xvfb xauth openjdk-17-jdk-headless
                librsvg2-dev festival festvox-us-slt-hts libmp3lame-dev zlib1g-dev fonts-dejavu-core fonts-comic-neue
                "$@")
    local missing=()
    for p in "${pkgs[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq &&
            apt-get install -y -qq --no-install-recommends --no-upgrade "${missing[@]}" >/dev/null || {
            echo "apt-get install failed" >&2; return 1; }
    else
        echo "Missing packages. Run:"
        echo "  sudo apt-get install --no-install-recommends ${missing[*]}"
        return 1
    fi
}

# Installs npm packages (NAME@RANGE ...) into DIR/node_modules when missing; used for test-only
# tools (the browser test's playwright-core). Never downloads a browser: the tests use Debian's.
saga_need_npm() {
    local dir="$1"; shift
    local missing=()
    for p in "$@"; do
        [ -f "$dir/node_modules/${p%@*}/package.json" ] || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if ! command -v npm >/dev/null; then
        echo "npm not found: cannot install ${missing[*]}" >&2
        return 1
    fi
    echo "Installing (npm, into $dir): ${missing[*]}"
    mkdir -p "$dir" &&
        PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --no-save --prefix "$dir" "${missing[@]}" >/dev/null || {
        echo "npm install failed: ${missing[*]}" >&2; return 1; }
}
