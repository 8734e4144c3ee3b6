#!/usr/bin/env bash
# Installs the Debian packages the build needs that are not on this machine yet.
# Safe to run again: it does nothing when everything is present.
set -euo pipefail

packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev libglm-dev
          nlohmann-json3-dev libsqlite3-dev libfmt-dev librecast-dev clang-format)
optional=(ccache ninja-build)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
missing_optional=()
for p in "${optional[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing_optional+=("$p")
done

if [ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    if [ ${#missing[@]} -ne 0 ]; then
        echo "setup: missing Debian packages: ${missing[*]}" >&2
        echo "setup: run as root, or: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    exit 0
fi

echo "setup: installing ${missing[*]} ${missing_optional[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >&2 || echo "setup: apt-get update failed; trying the cached package lists" >&2
if ! apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2; then
    still=()
    for p in "${missing[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || still+=("$p")
    done
    echo "setup: could not install: ${still[*]}" >&2
    exit 1
fi
# Build helpers only speed things up; their absence is not an error.
if [ ${#missing_optional[@]} -ne 0 ]; then
    apt-get install -y -qq --no-install-recommends "${missing_optional[@]}" >&2 ||
        echo "setup: optional packages not installed: ${missing_optional[*]}" >&2
fi
