#!/usr/bin/env bash
# The development scripts' locks: in a private folder of the user's, never under a fixed name in the shared
# temporary folder. Usage: tests/scripts/locks_test.sh (from anywhere).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/locks.sh"
failures=0
check() { # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then echo "ok - $what"; else echo "not ok - $what"; failures=$((failures + 1)); fi
}
mode_of() { stat -c %a "$1"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check "no script locks a fixed name in /tmp" bash -c "! grep -rn 'flock /tmp\|/tmp/selvane' '$root/scripts'"

mkdir -m 700 "$work/run" "$work/home"
lock=$(HOME="$work/home" XDG_RUNTIME_DIR="$work/run" selvane_lock_file build)
check "the runtime folder holds the locks" test "$lock" = "$work/run/selvane-locks/build.lock"
check "the lock folder is private" test "$(mode_of "$work/run/selvane-locks")" = 700

lock=$(unset XDG_RUNTIME_DIR; HOME="$work/home" selvane_lock_file build)
check "without a runtime folder, the cache folder" test "$lock" = "$work/home/.cache/selvane-locks/build.lock"
check "made private there too" test "$(mode_of "$work/home/.cache/selvane-locks")" = 700

if [ "$(id -u)" = 0 ]; then
  mkdir -m 700 "$work/theirs"
  chown 65534:65534 "$work/theirs"
  lock=$(HOME="$work/home" XDG_RUNTIME_DIR="$work/theirs" selvane_lock_file build)
  check "someone else's runtime folder is passed over" test "$lock" = "$work/home/.cache/selvane-locks/build.lock"
fi

mkdir -m 700 "$work/planted" "$work/home2"
mkdir -p "$work/home2/.cache"
ln -s "$work/planted" "$work/home2/.cache/selvane-locks"
check "a planted link is refused" bash -c "unset XDG_RUNTIME_DIR; source '$root/scripts/lib/locks.sh'; \
  ! HOME='$work/home2' selvane_lock_file build 2>/dev/null"

first=$(cd "$work" && selvane_build_lock build/measure)
second=$(cd "$work/home" && selvane_build_lock build/measure)
check "each checkout has its own build lock" test "$first" != "$second"

exit $((failures > 0))
