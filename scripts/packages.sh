# shellcheck shell=bash disable=SC2034
# The Debian packages that each script needs, and the function that installs the missing ones.

build_packages=(cmake g++ ninja-build libx11-dev liblz4-dev fonts-routed-gothic)

# The release preset also builds the tests and benchmarks, and the programs they compare with.
release_packages=(
    "${build_packages[@]}"
    libgtest-dev libbenchmark-dev python3 python3-pil
    zlib1g-dev libpng-dev libjpeg-dev libfreetype-dev
    fonts-open-sans xvfb libxtst-dev libxres-dev libxfixes-dev
)

test_packages=(
    "${release_packages[@]}"
    clang clang-format clang-tidy llvm libclang-rt-dev libc++-dev libc++abi-dev
    g++-aarch64-linux-gnu qemu-user googletest
    qtractor libjpeg-turbo-progs ffmpeg
)

as_root() {
    if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

install_missing() {
    local package missing=()
    for package in "$@"; do
        if [[ $(dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null) != installed* ]]; then
            missing+=("$package")
        fi
    done
    ((${#missing[@]} > 0)) || return 0
    echo "Installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
