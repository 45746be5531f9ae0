# Shared by the run and test commands: installs what the build needs on Debian 12 and builds.
# Sourced, not run.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORO_BUILD_DIR:-$repo_root/build}

# Debian packages the build and the tests need. qt6-qpa-plugins carries the platform plugins
# (xcb for a desktop, offscreen for the headless tests), which qt6-base-dev does not pull in.
build_packages=(make g++ cmake libgtest-dev qt6-base-dev qt6-qpa-plugins qt6-svg-dev libgeographiclib-dev libnova-dev
    libtomlplusplus-dev)
# Hamlib's rotctl and PROJ's proj, so that the rotator and projection tests run instead of
# skipping; xmllint, which checks that the SVG maps are well-formed; file, which names what a map
# was written as; rsvg-convert and pdftoppm, which render the SVG and PDF maps to compare them with
# the PNG.
test_packages=(libhamlib-utils proj-bin file libxml2-utils chromium librsvg2-bin poppler-utils)

# Installs the packages that are not installed yet; as root, or through sudo.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds into $build_dir with the given extra CMake arguments.
configure_and_build() {
    cmake -S "$repo_root" -B "$build_dir" "$@"
    cmake --build "$build_dir" --parallel "$(nproc)"
}
