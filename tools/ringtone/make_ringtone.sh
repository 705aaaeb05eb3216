#!/usr/bin/env bash
# Renders the three new-order ringtones the merchant chooses from, each a short phrase followed by a
# rest so that the looping sound rings rather than drones, and the warning played once when orders can no
# longer arrive. Needs sox and lame.
#   carillon: a bright three-note chime (C6, E6, G6) with a bell-like decay, 2 s;
#   double bip: two pairs of quick high beeps (B5, E6), 1.6 s;
#   cloche grave: two slow low strikes (G4, then D5 under it), 3 s;
#   warning: three falling buzzing tones (A5, E5, A4), the last held, 1.2 s: unlike any ringtone, which
#   all rise or strike.
# Usage: tools/ringtone/make_ringtone.sh [output folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/app/assets/audio}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=44100
calc() { awk "BEGIN{print $1}"; }

# One struck note: the fundamental plus two quieter partials, each dying away faster than the last,
# lasting `length` seconds, delayed by `delay`.
note() {
  local name=$1 frequency=$2 delay=$3 length=$4 partial
  for partial in "1 1.0 1" "2 0.35 0.58" "3 0.12 0.33"; do
    set -- $partial
    local span; span=$(calc "$length*$3")
    sox -n -r $rate -c 1 "$work/$name-$1.wav" synth "$span" sine "$(calc "$frequency*$1")" \
      fade t 0.004 "$span" "$(calc "$span-0.01")" vol "$2" pad 0 "$(calc "$length-$span")"
  done
  sox -m -v 1 "$work/$name-1.wav" -v 1 "$work/$name-2.wav" -v 1 "$work/$name-3.wav" "$work/$name.wav" pad "$delay"
}

# A short beep with soft edges, so that it clicks neither in nor out.
beep() {
  local name=$1 frequency=$2 delay=$3
  sox -n -r $rate -c 1 "$work/$name.wav" synth 0.11 sine "$frequency" sine "$(calc "$frequency*3")" \
    remix 1 fade t 0.005 0.11 0.02 pad "$delay"
}

# A held tone with a reedy timbre (odd partials), `length` seconds, delayed by `delay`.
buzz() {
  local name=$1 frequency=$2 delay=$3 length=$4
  sox -n -r $rate -c 1 "$work/$name.wav" synth "$length" sine "$frequency" sine "$(calc "$frequency*3")" \
    sine "$(calc "$frequency*5")" remix 1v0.7,2v0.2,3v0.1 fade t 0.01 "$length" 0.04 pad "$delay"
}

# Mixes the named parts, pads the phrase to `period` seconds and encodes it.
phrase() {
  local file=$1 period=$2; shift 2
  local parts=()
  for part in "$@"; do parts+=("$work/$part.wav"); done
  if [ ${#parts[@]} -gt 1 ]; then sox -m "${parts[@]}" "$work/mix.wav" gain -n -1
  else sox "${parts[0]}" "$work/mix.wav" gain -n -1; fi
  sox "$work/mix.wav" "$work/ring.wav" pad 0 "$(calc "$period-$(soxi -D "$work/mix.wav")")"
  lame --quiet -m m -b 96 "$work/ring.wav" "$out/$file"
  echo "$out/$file: $(soxi -D "$out/$file") s"
}

note c 1046.50 0.00 1.2
note e 1318.51 0.16 1.2
note g 1567.98 0.32 1.2
phrase new_delivery_notification.mp3 2.0 c e g

beep b1 987.77 0.00
beep e1 1318.51 0.14
beep b2 987.77 0.50
beep e2 1318.51 0.64
phrase ringtone_double_beep.mp3 1.6 b1 e1 b2 e2

note low1 392.00 0.00 1.4
note low2 587.33 0.70 1.6
note low3 392.00 0.70 1.6
phrase ringtone_low_bell.mp3 3.0 low1 low2 low3

buzz w1 880.00 0.00 0.18
buzz w2 659.25 0.22 0.18
buzz w3 440.00 0.44 0.55
phrase orders_cut_off_warning.mp3 1.2 w1 w2 w3
