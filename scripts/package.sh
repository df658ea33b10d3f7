#!/usr/bin/env bash
# Builds the Debian package lumiset_<version>_amd64.deb into the checkout (or $LUMISET_PACKAGE_DIR), from a
# release build in build-package/ (or $LUMISET_PACKAGE_BUILD_DIR) made with Debian's hardening flags.
# Install it with `sudo apt-get install ./lumiset_<version>_amd64.deb`.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup-debian.sh"
build="${LUMISET_PACKAGE_BUILD_DIR:-$here/build-package}"
out="${LUMISET_PACKAGE_DIR:-$here}"
cd "$here"
# The flags Debian builds its packages with: stack protector, fortified functions, read-only relocations
# resolved at start.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DLUMISET_TESTS=OFF -DLUMISET_BENCH=OFF >/dev/null
grep -q '^LUMISET_MAINTAINER:STRING=.' "$build/CMakeCache.txt" || {
  echo "package.sh: who maintains the package? Set DEBFULLNAME and DEBEMAIL (or git's user.name and user.email)." >&2
  exit 1
}
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/lumiset_*_amd64.deb
