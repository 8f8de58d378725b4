#!/usr/bin/env bash
# Installs the Debian packages a fresh machine lacks: those that build the
# program; with --test also those that build and run the tests, with --deb
# those that make the Debian package.
set -euo pipefail
pkgs=(g++ cmake make pkg-config libncurses-dev libgeographiclib-dev libpugixml-dev libicu-dev
  nlohmann-json3-dev libcairo2-dev libfontconfig-dev fonts-dejavu-core libeccodes-dev
  libeccodes-data)
case "${1:-}" in
--test) pkgs+=(libvterm-dev libgtest-dev libgmock-dev clang-format groff-base dpkg-dev locales python3 mount
  poppler-utils qpdf python-grib-doc) ;;
--deb) pkgs+=(dpkg-dev) ;;
esac
need=()
for pkg in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || need+=("$pkg")
done
if ((${#need[@]})); then
  echo "installing: ${need[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi
