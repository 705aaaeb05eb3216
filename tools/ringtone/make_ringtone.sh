#!/usr/bin/env bash
# Renders the new-order ringtone: a bright three-note chime (C6, E6, G6) with a bell-like decay,
# then a short rest, so that the looping sound rings like a doorbell. Needs sox and lame.
# Usage: tools/ringtone/make_ringtone.sh [output.mp3]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/app/assets/audio/new_delivery_notification.mp3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=44100
length=1.2   # seconds each note rings
period=2.0   # seconds from one chime to the next when looping

# One struck note: the fundamental plus two quieter partials, each dying away faster than the last,
# delayed by its place in the chime.
note() {
  local name=$1 frequency=$2 delay=$3 partial
  for partial in "1 1.0 $length" "2 0.35 0.7" "3 0.12 0.4"; do
    set -- $partial
    sox -n -r $rate -c 1 "$work/$name-$1.wav" synth "$3" sine "$(awk "BEGIN{print $frequency*$1}")" \
      fade t 0.004 "$3" "$(awk "BEGIN{print $3-0.01}")" vol "$2" pad 0 "$(awk "BEGIN{print $length-$3}")"
  done
  sox -m -v 1 "$work/$name-1.wav" -v 1 "$work/$name-2.wav" -v 1 "$work/$name-3.wav" "$work/$name.wav" pad "$delay"
}

note c 1046.50 0.00
note e 1318.51 0.16
note g 1567.98 0.32

sox -m "$work/c.wav" "$work/e.wav" "$work/g.wav" "$work/chime.wav" gain -n -1
sox "$work/chime.wav" "$work/ring.wav" pad 0 "$(awk "BEGIN{print $period-$length-0.32}")"
lame --quiet -m m -b 96 "$work/ring.wav" "$out"
echo "$out: $(soxi -D "$out") s"
