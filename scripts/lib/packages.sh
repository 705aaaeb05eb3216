# Debian packages the build, the tests and the demo need; installs only what is missing.
SELVANE_BUILD_PACKAGES=(
  cmake g++ ninja-build pkg-config ccache
  qt6-base-dev qt6-websockets-dev qt6-multimedia-dev qtkeychain-qt6-dev qcoro-qt6-dev
  nlohmann-json3-dev libbenchmark-dev libmpg123-dev libpulse-dev
)
SELVANE_RUNTIME_PACKAGES=(
  libsecret-1-0 libmpg123-0 gstreamer1.0-plugins-base gstreamer1.0-plugins-good tzdata
)
SELVANE_TEST_PACKAGES=(
  gnome-keyring libsecret-tools dbus procps pulseaudio pulseaudio-utils
  # The Windows program: cross-compiled, packed into its installer and run under wine.
  g++-mingw-w64-x86-64 wine64 nsis xz-utils
  # Wine's own fonts (Tahoma and the faces Windows names), so the program's text is drawn in a sans face.
  fonts-wine
  # The Linux package: validators, dpkg-shlibdeps for cpack, and a private X server to start the program.
  desktop-file-utils appstream dpkg-dev xvfb xauth xdotool x11-utils
  # The tray and close-to-tray tests: a notification area and the close message of a title bar.
  trayer python3-xlib
  # The screen-reader test: the accessibility bus and a client that reads the tree.
  at-spi2-core python3-pyatspi
  # The kitchen ticket's PDF read back (pdftotext, pdfinfo) and rendered for a look (pdftoppm).
  poppler-utils
)

selvane_ensure_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  command -v node >/dev/null && command -v npm >/dev/null || missing+=(nodejs npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  # Root installs directly; anyone else through sudo, told first what it is for.
  local as_root=(env DEBIAN_FRONTEND=noninteractive)
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Missing Debian packages: ${missing[*]}" >&2
      echo "Install them as root: apt-get install --no-install-recommends ${missing[*]}" >&2
      return 1
    fi
    as_root=(sudo "${as_root[@]}")
    echo "Installing these Debian packages with apt-get, through sudo: ${missing[*]}"
  else
    echo "Installing: ${missing[*]}"
  fi
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# npm packages from the committed lock files, installed when the lock changed.
selvane_ensure_npm() {
  local dir
  for dir in "$@"; do
    [ -f "$dir/package-lock.json" ] || continue
    if [ ! -f "$dir/node_modules/.package-lock.json" ] || ! cmp -s <(sha1sum < "$dir/package-lock.json") "$dir/node_modules/.lock-sha1" 2>/dev/null; then
      (cd "$dir" && npm ci --silent --no-audit --no-fund >/dev/null) || return 1
      sha1sum < "$dir/package-lock.json" > "$dir/node_modules/.lock-sha1"
    fi
  done
}
