#!/usr/bin/env bash
# Checks the Linux installation of a built tree: `cmake --install` into a staging folder gives files that
# desktop-file-validate and appstreamcli accept, with every icon at its size; cpack makes a .deb holding the
# same files, whose dependencies name the runtime packages and resolve on this system; the program unpacked
# from the .deb starts under a private X server until its first frame, with the window class the desktop
# entry announces. Usage: packaging/check_linux_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app_id=com.quenordis.Selvane
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
step() { echo "-- $*"; }

# --- installed files -------------------------------------------------------------------------------------
step "cmake --install into a staging folder"
stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >/dev/null
desktop=$stage/usr/share/applications/$app_id.desktop
metainfo=$stage/usr/share/metainfo/$app_id.metainfo.xml
[ -x "$stage/usr/bin/selvane" ] || fail "no program at /usr/bin/selvane"

step "desktop-file-validate"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused $desktop"
entry_value() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry_value Exec)" = selvane ] || fail "Exec is not the installed program"
[ "$(entry_value Icon)" = "$app_id" ] || fail "Icon is not the app id"

step "appstreamcli validate-tree (metainfo, and the desktop entry and icon it points to)"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused $metainfo"
appstreamcli validate-tree --no-net "$stage" || fail "appstreamcli refused the installed tree"

step "icons"
# PNG width and height: big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$stage/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  if [ ! -f "$icon" ]; then
    fail "no ${size} px icon"
  elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
    fail "the ${size} px icon is $(png_size "$icon")"
  fi
done

# --- the .deb --------------------------------------------------------------------------------------------
step "cpack -G DEB"
started=$(date +%s)
# The package is made from the staged installation: a plain `cpack` would first build the whole tree
# again, which a test must not do in a folder where others build.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" \
  -D CPACK_INSTALL_CMAKE_PROJECTS= -D "CPACK_INSTALLED_DIRECTORIES=$stage;/" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}
deb=$(ls "$work"/deb/*.deb)
echo "$(basename "$deb"): $(du -h "$deb" | cut -f1), $(($(date +%s) - started)) s"

step "dpkg-deb -I / -c"
dpkg-deb -I "$deb"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/selvane ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
            ./usr/share/icons/hicolor/256x256/apps/$app_id.png ./usr/share/icons/hicolor/16x16/apps/$app_id.png; do
  grep -qx "$file" <<<"$contents" || fail "the package lacks $file"
done
# Only the installation: no build or test files.
unexpected=$(grep -v -E '^\./usr/(bin/selvane|share/(applications|metainfo|icons)(/.*)?)?/?$|^\./$|^\./usr/share/$|^\./usr/bin/$' <<<"$contents" || true)
[ -z "$unexpected" ] || fail "the package holds unexpected files: $unexpected"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6websockets6 libqt6multimedia6 \
               libqt6keychain1 libsecret-1-0 gstreamer1.0-plugins-base gstreamer1.0-plugins-good; do
  grep -qE "(^|[ ,|])$package( |,|$)" <<<"$depends" || fail "Depends lacks $package"
done
[ "$(dpkg-deb -f "$deb" Version)" = "1.0.0+1" ] || fail "the version is not 1.0.0+1"

step "apt-get -s install (the dependencies resolve on this system)"
apt-get -s --no-install-recommends install "$deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log"
  fail "apt cannot install the package"
}
grep -E '^(Inst|Conf) ' "$work/apt.log" || true

# --- the packaged program starts -------------------------------------------------------------------------
step "the program from the package starts under Xvfb"
root=$work/root
dpkg-deb -x "$deb" "$root"
log=$work/program.log
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$app_id.desktop")
QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="selvane.host.debug=true" \
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    "$1" >"$2" 2>&1 &
    pid=$!
    for _ in $(seq 300); do
      grep -q "First frame shown" "$2" && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.1
    done
    for window in $(xdotool search --name "^Selvane\$" 2>/dev/null); do
      xprop -id "$window" WM_CLASS
    done >"$3"
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
    true' check "$root/usr/bin/selvane" "$log" "$work/wm_class" || true
if grep -q "First frame shown" "$log"; then
  echo "first frame shown"
else
  cat "$log"
  fail "the packaged program showed no first frame"
fi
# WM_CLASS(STRING) = "instance", "class": the desktop matches the class to StartupWMClass.
grep -q "\"$wm_class\"\$" "$work/wm_class" || fail "no main window of class \"$wm_class\": $(cat "$work/wm_class")"

[ $failures -eq 0 ] && echo "PASSED" || echo "FAILED: $failures"
exit $((failures > 0))
