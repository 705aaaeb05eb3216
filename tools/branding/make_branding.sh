#!/bin/sh
# Draws the two Quenordis brand tiles used by the portal (sign-in page, sidebar):
#   quenordis-light.png  navy tile, orange mark: for light surfaces
#   quenordis-dark.png   white tile, navy mark: for the navy brand panel
# The mark is a bold Q (a ring with a wedge for its tail) around a four-pointed north star. Drawn at
# 1024 px and scaled down to 512 px so the edges stay smooth; the strokes are thick enough to read at
# 48 px. Needs ImageMagick's `convert`. Usage: tools/branding/make_branding.sh [output folder]
set -eu

out="${1:-$(dirname "$0")/../../app/assets/branding}"
mkdir -p "$out"

ring="circle 496,470 496,200"                                      # radius 270, drawn 118 wide
tail="polygon 620,690 700,620 880,810 760,850"                      # starts inside the ring's band
star="polygon 496,352 522,444 614,470 522,496 496,588 470,496 378,470 470,444"

draw_tile() { # file, background (an ImageMagick source such as xc:… or gradient:…), ring colour, tail colour, star colour
  convert -size 1024x1024 "$2" \
    -fill none -stroke "$3" -strokewidth 118 -draw "$ring" \
    -stroke none -fill "$4" -draw "$tail" \
    -fill "$5" -draw "$star" \
    -resize 512x512 -strip "PNG32:$1"
}

draw_tile "$out/quenordis-light.png" "gradient:#0D3F7F-#061F45" "#F46A0A" "#F46A0A" "#FFFFFF"
draw_tile "$out/quenordis-dark.png" "gradient:#FFFFFF-#E8EEF6" "#082F63" "#F46A0A" "#F46A0A"
