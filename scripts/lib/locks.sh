# Locks of the development scripts, sourced by them. They live in a folder of the user's own: a fixed name in
# the shared temporary folder could be taken first, or planted as a link, by another user of the machine.

# Prints the path of the lock NAME, in $XDG_RUNTIME_DIR when it is a folder of this user's, else in the
# user's cache folder; the folder holding the locks is made private (0700). Fails when it is not the user's.
selvane_lock_file() {
  local base=${XDG_RUNTIME_DIR:-}
  if [ -z "$base" ] || [ ! -d "$base" ] || [ ! -O "$base" ] || [ -L "$base" ]; then
    base=${XDG_CACHE_HOME:-$HOME/.cache}
  fi
  local folder="$base/selvane-locks"
  mkdir -p "$base" && mkdir -p -m 700 "$folder" || return 1
  if [ -L "$folder" ] || [ ! -O "$folder" ]; then
    echo "$folder does not belong to $(id -un): no lock taken there" >&2
    return 1
  fi
  chmod 700 "$folder"
  printf '%s/%s.lock\n' "$folder" "$1"
}

# The lock of one build folder of this checkout, so two checkouts build side by side.
selvane_build_lock() {
  selvane_lock_file "build-$(printf '%s' "$PWD/$1" | cksum | cut -d ' ' -f 1)"
}
