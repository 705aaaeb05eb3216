#!/bin/sh
# Makes the program's icons from the brand tile (navy tile, orange mark):
#   host/win/selvane.ico                         Windows icon group 101: 256…16 px, 32-bit with alpha
#                                                (the 256 px image as PNG, the others as bitmaps)
#   packaging/icons/hicolor/N×N/apps/<app id>.png  the Linux desktop's icon theme sizes
# Each size is scaled from the 512 px artwork on its own, so small sizes stay sharp. Needs ImageMagick's
# `convert`. Run again after the artwork changes and commit what it writes.
# Usage: tools/program-icons/make_program_icons.sh [source.png]
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
source_png="${1:-$root/app/assets/branding/quenordis-light.png}"
app_id=com.quenordis.Selvane
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

scaled() { # size, output
  convert "$source_png" -filter Lanczos -resize "$1x$1" -strip -define png:exclude-chunks=date,time "PNG32:$2"
}

ico_sizes="256 128 64 48 40 32 24 20 16"
images=""
for size in $ico_sizes; do
  scaled "$size" "$work/$size.png"
  images="$images $work/$size.png"
done
# shellcheck disable=SC2086 # one argument per image
convert $images -define png:exclude-chunks=date,time "ICO:$root/host/win/selvane.ico"

for size in 16 22 24 32 48 64 128 256 512; do
  dir="$root/packaging/icons/hicolor/${size}x${size}/apps"
  mkdir -p "$dir"
  scaled "$size" "$dir/$app_id.png"
done
