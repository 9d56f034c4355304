#!/usr/bin/env bash
# Installs the Debian packages the suite builds, runs and tests with; installs nothing
# that is already there, so a second run costs one dpkg query.
set -euo pipefail

packages=(
  build-essential cmake ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-image-formats-plugins
  libsqlite3-dev libsodium-dev libtiff-dev libpng-dev zlib1g-dev libqpdf-dev libpq-dev
  postgresql-15 openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  cups printer-driver-cups-pdf libcups2-dev
  xvfb xauth x11-utils openbox
  fonts-liberation fonts-dejavu-core fonts-wine
  poppler-utils libtiff-tools qpdf
  tesseract-ocr tesseract-ocr-eng tesseract-ocr-spa
  help2man man-db desktop-file-utils appstream shared-mime-info librsvg2-bin
  lintian dpkg-dev libglib2.0-bin
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
