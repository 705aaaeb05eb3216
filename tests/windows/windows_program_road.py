#!/usr/bin/python3
"""The Windows program on a merchant's road, under wine in a private prefix, against the sandbox backend.

Installed silently by its installer, the program opens its window "Selvane"; a merchant signs in by
keyboard; a new order brings the window forward and keeps it above other windows while the ringtone loops on
the PulseAudio null sink (waveOut through wine's audio driver), until Ctrl+Enter validates it; the profile's
launch-at-startup switch writes and removes the Run-key value; signed in, the computer is kept awake; a wake
from sleep (WM_POWERBROADCAST, sent by HOST_CHECKS) on a dead realtime path still rings for an order placed
at the wake; a second start hands over to the first; "selvane.exe --quit" ends the running copy and says it
was shown; a remembered session of 6 KB survives a restart from the Start menu in its data-protected file,
even when the file cannot be read at the first try, and the program writes its log file; an update (a silent
installation over the running, signed-in copy hidden in the tray) ends it, leaves every file at the new
version and starts the new version again, hidden and signed in; an installation into a second folder with
launch at startup on leaves one copy, from the second folder, and the Run value names it; an uninstallation
cancelled at its confirmation leaves the copy running and ringing; a silent uninstallation of a running copy
ends it and removes every file of ours, the shortcut, the Run value and the Apps & features entry.

Usage (inside an X server, e.g. xvfb-run, and a PulseAudio session with the sink "selvane_null"):
    windows_program_road.py WINE INSTALLER SANDBOX_SERVER WINDOW_PROBE HOST_CHECKS
Figures (sizes, start-to-first-frame) are printed as "figure: ..." lines.
"""

import hashlib
import json
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request

WINE, INSTALLER, SANDBOX_SERVER, WINDOW_PROBE, HOST_CHECKS = sys.argv[1:6]
WINESERVER = os.path.join(os.path.dirname(WINE), "wineserver")
APP_ID = "com.quenordis.Selvane"
UNINSTALL_KEY = rf"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\{APP_ID}"
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
RUN_VALUE = "Selvane Quenordis"
NULL_SINK = "selvane_null"
# The sandbox's manager: signs in as "driver", so the program must switch the role.
PHONE, PASSWORD = "782000002", "yassa"
# A profile name that makes the remembered session 6 KB: more than a Credential Manager entry holds.
LONG_NAME = "Restaurant " + "Teranga " * 750
# What the log says when the ringtone cannot play.
AUDIO_FAILURES = ("Failed to set up resampler", "sonnerie impossible", "La sonnerie s'est arrêtée")

failures = []
work = tempfile.mkdtemp(prefix="selvane-wine-")
prefix = os.path.join(work, "prefix")
env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
           LC_ALL="C.UTF-8")


def windows_path(path):
    """The path inside the prefix as the program sees it (C:\\...)."""
    relative = os.path.relpath(path, os.path.join(prefix, "drive_c"))
    return "C:\\" + relative.replace("/", "\\")


def selvane_pids():
    """The processes running the program (not the installer, the uninstaller or a --quit)."""
    listing = subprocess.run(["ps", "-eo", "pid,args"], capture_output=True, text=True).stdout
    return [int(line.split(None, 1)[0]) for line in listing.splitlines()[1:]
            if "selvane.exe" in line.lower() and "--quit" not in line]


def program_env(sandbox):
    return dict(env, SELVANE_API_BASE_URL=sandbox.url, SELVANE_REALTIME_URL=sandbox.url)


def step(text):
    print(f"-- {text}", flush=True)


def fail(text):
    print(f"FAIL: {text}", flush=True)
    failures.append(text)


class Fatal(Exception):
    pass


def require(ok, text):
    if not ok:
        fail(text)
        raise Fatal(text)


def wait_for(predicate, seconds, interval=0.2):
    deadline = time.monotonic() + seconds
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def wine(*arguments, check=True, **options):
    result = subprocess.run([WINE, *arguments], env=env, capture_output=True, text=True, errors="replace",
                            **options)
    if check and result.returncode != 0:
        fail(f"wine {' '.join(arguments)} exited {result.returncode}: {result.stderr.strip()[-400:]}")
    return result


def reg_query(key, value=None):
    """The value's data, or None when the key or the value is missing."""
    arguments = ["reg", "query", key] + (["/v", value] if value else [])
    result = wine(*arguments, check=False)
    if result.returncode != 0:
        return None
    if value is None:
        return result.stdout
    match = re.search(rf"^\s*{re.escape(value)}\s+REG_\w+\s+(.*?)\s*$", result.stdout, re.MULTILINE)
    return match.group(1) if match else None


def file_hashes(path):
    """SHA-256 of every file under `path`, by path relative to it."""
    hashes = {}
    for folder, _, files in os.walk(path, followlinks=False):
        for name in files:
            full = os.path.join(folder, name)
            with open(full, "rb") as data:
                hashes[os.path.relpath(full, path)] = hashlib.sha256(data.read()).hexdigest()
    return hashes


def folder_size(path):
    """Bytes under `path`, links not followed (a wine prefix's user folders link back to $HOME)."""
    total = 0
    for folder, _, files in os.walk(path, followlinks=False):
        for name in files:
            full = os.path.join(folder, name)
            if not os.path.islink(full):
                total += os.path.getsize(full)
    return total


# --- the sandbox ---------------------------------------------------------------------------------------

class Sandbox:
    def __init__(self):
        self.process = subprocess.Popen(["node", SANDBOX_SERVER, "--port", "0", "--pending", "0"],
                                        stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        match = re.search(r"listening on (http://\S+)", line)
        require(match, f"the sandbox did not start: {line!r}")
        self.url = match.group(1)

    def control(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.url + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=10) as reply:
            return json.load(reply)

    def requests(self, operation=None):
        """The backend requests received, with their bodies read as JSON (member order kept)."""
        entries = self.control("GET", "/sandbox/requests")["requests"]
        for entry in entries:
            entry["body"] = json.loads(entry["body"]) if entry["body"] else None
        return [entry for entry in entries if operation is None or entry["operation"] == operation]

    def backend(self, operation, body, token=None):
        headers = {"Content-Type": "application/json", "X-Device-ID": "selvane-windows-test"}
        if token:
            headers["Authorization"] = f"Bearer {token}"
        request = urllib.request.Request(f"{self.url}/index.php?e={operation}", data=json.dumps(body).encode(),
                                         method="POST", headers=headers)
        with urllib.request.urlopen(request, timeout=10) as reply:
            return json.load(reply)["data"]

    def set_profile_name(self, name):
        """As the merchant would from another device: sign in, switch to the portal's role, rename."""
        device = {"device_id": "selvane-windows-test"}
        signed_in = self.backend("auth_password_login", {"phone": PHONE, "password": PASSWORD, **device,
                                                         "device": {"platform": "test"}})
        client = self.backend("auth_switch_role", {"role": "client", **device}, signed_in["token"])
        self.backend("user_update_profile", {"name": name, "email": "", "zone": ""}, client["token"])

    def stop(self):
        self.process.terminate()
        self.process.wait()


# --- windows, keys and sound -----------------------------------------------------------------------------

def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True).stdout.split()


def visible_windows():
    # "Selvane", or "(N) Selvane — <the oldest one's age>" while N orders wait for validation.
    return xdotool("search", "--onlyvisible", "--name", r"^(\([0-9]+\) )?Selvane( .*)?$")


def focus(window):
    xdotool("windowactivate", window)
    xdotool("windowfocus", "--sync", window)


def close_window(window):
    """What a title bar's close button sends (there is no window manager here)."""
    script = """
import sys
from Xlib import X, display, protocol
d = display.Display()
w = d.create_resource_object('window', int(sys.argv[1]))
protocols, delete = d.intern_atom('WM_PROTOCOLS'), d.intern_atom('WM_DELETE_WINDOW')
w.send_event(protocol.event.ClientMessage(window=w, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])))
d.flush()
"""
    subprocess.run(["/usr/bin/python3", "-c", script, str(window)], check=True)


def playing_streams():
    """Sink inputs of the null sink that are playing (not corked)."""
    listing = subprocess.run(["pactl", "list", "sink-inputs"], capture_output=True, text=True).stdout
    return [block for block in listing.split("\n\n") if "Corked: no" in block]


def window_styles():
    """(topmost, title) of each visible window of ours, read inside wine."""
    listing = wine(WINDOW_PROBE, check=False).stdout
    return [(parts[1] == "topmost", parts[2]) for parts in
            (line.split(" ", 2) for line in listing.splitlines()) if len(parts) == 3]


def is_topmost():
    styles = window_styles()
    return bool(styles) and all(topmost for topmost, _ in styles)


def sink_level(seconds=1.5):
    """RMS of what the null sink plays, from its monitor (16-bit samples)."""
    recorder = subprocess.Popen(["parec", "-d", f"{NULL_SINK}.monitor", "--format=s16le", "--rate=22050",
                                 "--channels=1", "--raw"], stdout=subprocess.PIPE)
    time.sleep(seconds)
    recorder.send_signal(signal.SIGINT)
    data = recorder.communicate()[0]
    samples = struct.unpack(f"<{len(data) // 2}h", data[: len(data) // 2 * 2])
    return (sum(s * s for s in samples) / len(samples)) ** 0.5 if samples else 0.0


# --- the program -----------------------------------------------------------------------------------------

class Program:
    """One start of the installed program; wine's own messages go to a log file."""

    def __init__(self, exe, sandbox, name):
        self.log_path = os.path.join(work, f"{name}.log")
        self.log = open(self.log_path, "w")
        self.started = time.monotonic()
        self.process = subprocess.Popen([WINE, exe], env=program_env(sandbox), stdout=self.log,
                                        stderr=subprocess.STDOUT)

    def text(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def first_frame_seconds(self, within):
        """Seconds from the start until the window shows (the host shows it once its first frame is drawn)."""
        if wait_for(lambda: visible_windows() or self.process.poll() is not None, within, interval=0.05):
            if visible_windows():
                return time.monotonic() - self.started
        return None

    def ended(self, within):
        return wait_for(lambda: self.process.poll() is not None, within)

    def kill(self):
        self.process.kill()
        self.process.wait()
        # The copy's wine processes go with the server's other clients: none should be left.
        subprocess.run([WINESERVER, "-k"], env=env)
        subprocess.run([WINESERVER, "-w"], env=env)


class StartedCopy:
    """A copy that someone else started (the Start menu, an installer): found by its command line; what it
    logs is read from its own log file."""

    def __init__(self, log_file, others=(), within=30):
        self.log_file = log_file
        self.pid = wait_for(lambda: next((pid for pid in selvane_pids() if pid not in others), None), within)

    def alive(self):
        return self.pid is not None and os.path.exists(f"/proc/{self.pid}")

    def text(self):
        try:
            with open(self.log_file, errors="replace") as log:
                return log.read()
        except OSError:
            return ""

    def ended(self, within):
        return wait_for(lambda: not self.alive(), within)

    def kill(self):
        if self.alive():
            os.kill(self.pid, signal.SIGKILL)
        subprocess.run([WINESERVER, "-k"], env=env)
        subprocess.run([WINESERVER, "-w"], env=env)


def process_id(program):
    return program.pid if isinstance(program, StartedCopy) else program.process.pid


def print_ring_split(sandbox, log_file, placed_at, rung_at):
    """Where the time from the order to the sound went: the reload's dashboard request (the sandbox's log),
    the window brought forward and the first buffer queued (the program's log, local times), the stream seen
    on the sink."""
    from datetime import datetime
    marks = {}
    reloads = [datetime.fromisoformat(entry["time"].replace("Z", "+00:00")).timestamp()
               for entry in sandbox.requests("selvane_portal_dashboard")]
    reloads = [moment for moment in reloads if moment >= placed_at]
    if reloads:
        marks["reload asked"] = min(reloads)
    try:
        with open(log_file, errors="replace") as log:
            lines = log.read().splitlines()
    except OSError:
        lines = []
    for label, text in (("window raised", "Bringing the window forward"), ("first buffer", "First buffer queued")):
        for line in lines:
            if text in line:
                moment = datetime.fromisoformat(line.split(" ", 1)[0]).timestamp()
                if moment >= placed_at and label not in marks:
                    marks[label] = moment
    marks["stream on the sink"] = rung_at
    split = ", ".join(f"{label} +{(moment - placed_at) * 1000:.0f} ms"
                      for label, moment in sorted(marks.items(), key=lambda item: item[1]))
    print(f"figure: ring split from the order: {split}")


def expected_device_id():
    host = re.sub(r"[^A-Za-z0-9-]", "-", socket.gethostname())
    return f"selvane-desktop-windows-{host}"


def check_bodies(sandbox):
    """The requests of the sign-in and the first load, with the bodies the Linux build sends."""
    login = sandbox.requests("auth_password_login")
    if len(login) != 1:
        fail(f"{len(login)} sign-in requests, expected 1")
    else:
        body = login[0]["body"]
        if list(body) != ["phone", "password", "device_id", "device"]:
            fail(f"sign-in members {list(body)}")
        if body.get("phone") != PHONE:
            fail(f"sign-in phone {body.get('phone')!r}, expected {PHONE!r}")
        if str(body.get("device_id", "")).lower() != expected_device_id().lower():
            fail(f"device_id {body.get('device_id')!r}, expected {expected_device_id()!r}")
        if body.get("device") != {"platform": "windows", "model": "Selvane Desktop", "app_version": "1.0.0"}:
            fail(f"device {body.get('device')!r}")
    switch = sandbox.requests("auth_switch_role")
    if [entry["body"] for entry in switch] != [{"role": "client", "device_id": login[0]["body"]["device_id"]}
                                               if login else {}]:
        fail(f"role switch bodies {[entry['body'] for entry in switch]}")
    for operation in ("selvane_portal_dashboard", "selvane_portal_finances", "selvane_portal_establishments"):
        bodies = [entry["body"] for entry in sandbox.requests(operation)]
        if not bodies or any(body != {} for body in bodies):
            fail(f"{operation} bodies {bodies}, expected {{}}")
    orders = [entry["body"] for entry in sandbox.requests("selvane_portal_orders")]
    if {"status": "all", "query": "", "page": 1, "size": 10} not in orders:
        fail(f"no first page of all orders among {orders}")


def main():
    sandbox = None
    program = None
    try:
        step("wine prefix")
        started = time.monotonic()
        subprocess.run([WINE, "wineboot", "--init"], env=env, capture_output=True)
        # Wine passes no QT_* variable from Linux: the prefix's user environment carries them.
        for name, value in (("QT_FORCE_STDERR_LOGGING", "1"), ("QT_LOGGING_RULES", "selvane.*.debug=true")):
            wine("reg", "add", r"HKCU\Environment", "/v", name, "/d", value, "/f")
        # Wine has no Segoe UI: without a sans-serif stand-in Qt falls back to a serif face.
        for face in ("Segoe UI", "MS Shell Dlg 2", "MS Shell Dlg", "Tahoma"):
            wine("reg", "add", r"HKCU\Software\Wine\Fonts\Replacements", "/v", face, "/d", "DejaVu Sans", "/f")
        subprocess.run([WINESERVER, "-w"], env=env)
        print(f"figure: wine prefix made in {time.monotonic() - started:.1f} s")

        step("silent installation")
        started = time.monotonic()
        wine(INSTALLER, "/S")
        subprocess.run([WINESERVER, "-w"], env=env)
        users = os.path.join(prefix, "drive_c", "users")
        user = next(name for name in os.listdir(users) if name != "Public")
        home = os.path.join(users, user)
        install_dir = os.path.join(home, "AppData", "Local", "Programs", "Selvane")
        log_file = os.path.join(home, "AppData", "Local", "Quenordis", "Selvane", "logs", "selvane.log")
        exe = os.path.join(install_dir, "selvane.exe")
        shortcut = os.path.join(home, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                                "Selvane.lnk")
        require(os.path.isfile(exe), f"no program at {exe}")
        # The files of this version, to compare with after an installation over a running copy.
        installed_version = file_hashes(install_dir)
        shipped = sorted(name.lower() for name in installed_version)
        for left_out in ("qt6multimedia.dll", "libqt6keychain.dll"):
            if left_out in shipped:
                fail(f"{left_out} is still shipped")
        print(f"figure: installed in {time.monotonic() - started:.1f} s; installer "
              f"{os.path.getsize(INSTALLER) / 1e6:.1f} MB, installed folder {folder_size(install_dir) / 1e6:.1f} MB")
        if not os.path.isfile(shortcut):
            fail("no Start-menu shortcut \"Selvane\"")
        entry = reg_query(UNINSTALL_KEY) or ""
        for name, value in (("DisplayName", "Selvane"), ("DisplayVersion", "1.0.0+1"), ("Publisher", "Quenordis")):
            if not re.search(rf"{name}\s+REG_SZ\s+{re.escape(value)}\s*$", entry, re.MULTILINE):
                fail(f"Apps & features: no {name} {value!r}")
        if not re.search(r"UninstallString\s+REG_SZ\s+.*uninstall\.exe", entry):
            fail("Apps & features: no UninstallString")

        sandbox = Sandbox()
        sandbox.set_profile_name(LONG_NAME)
        # The program's own requests only, from here on.
        sandbox.control("DELETE", "/sandbox/requests")

        step("start: the window \"Selvane\" within 20 s")
        program = Program(exe, sandbox, "first")
        seconds = program.first_frame_seconds(20)
        require(seconds is not None, f"no first frame within 20 s:\n{program.text()[-3000:]}")
        print(f"figure: start to first frame {seconds:.2f} s")
        windows = wait_for(visible_windows, 10)
        require(windows, "no visible window named \"Selvane\"")
        window = windows[0]

        step("sign-in by keyboard")
        focus(window)
        xdotool("type", "--delay", "60", PHONE)
        xdotool("key", "Return")
        xdotool("type", "--delay", "60", PASSWORD)
        # Past the password's eye button to "Se souvenir de moi", ticked, and back to the password to send it.
        xdotool("key", "--delay", "100", "Tab", "Tab", "space", "shift+Tab", "shift+Tab", "Return")
        loaded = wait_for(lambda: all(sandbox.requests(operation) for operation in (
            "selvane_portal_dashboard", "selvane_portal_orders", "selvane_portal_finances",
            "selvane_portal_establishments")), 30)
        require(loaded, f"the portal did not load: {[e['operation'] for e in sandbox.requests()]}")
        check_bodies(sandbox)
        realtime = wait_for(lambda: any(account["realtime_connections"] for account in
                                        sandbox.control("GET", "/sandbox/state")["accounts"]), 20)
        require(realtime, "the realtime connection did not open")

        step("a new order: the window comes forward, the ringtone plays, Ctrl+Enter validates")
        close_window(window)
        if not wait_for(lambda: not visible_windows(), 10):
            fail("closing the window did not hide it")
        placed = time.monotonic()
        placed_at = time.time()
        order = sandbox.control("POST", "/sandbox/orders", {})
        rung = wait_for(playing_streams, 20, interval=0.02)
        if rung:
            rung_at = time.time()
            print(f"figure: new order to the first stream on the sink {(time.monotonic() - placed) * 1000:.0f} ms "
                  "(polled every 20 ms)")
            print_ring_split(sandbox, log_file, placed_at, rung_at)
        if not wait_for(visible_windows, 20):
            fail("the window did not come forward for the new order")
        if not rung:
            fail("no sound stream plays on the null sink")
        else:
            # The program's own log, with its times: the window raised, then the first buffer queued.
            with open(log_file, errors="replace") as log:
                for line in log.read().splitlines():
                    if any(text in line for text in ("Bringing the window forward", "First buffer queued",
                                                      "Audio output opened", "Alerte", "alert")):
                        print(f"figure: log {line.strip()}")
            # Longer than the two-second chime: the loop goes on.
            for moment in ("first", "after the first chime"):
                level = sink_level(2.5)
                print(f"figure: ringtone level (RMS, 16-bit), {moment}: {level:.0f}")
                if level < 100:
                    fail(f"the null sink is silent {moment} (RMS {level:.0f})")
        refusals = [line for line in program.text().splitlines() if any(text in line for text in AUDIO_FAILURES)]
        if refusals:
            fail(f"the ringtone was refused: {refusals[:3]}")
        if not wait_for(is_topmost, 10):
            fail(f"the window is not kept above the others while the alert rings: {window_styles()}")
        focus(visible_windows()[0])
        xdotool("key", "ctrl+Return")
        validated = wait_for(lambda: sandbox.requests("client_validate_food_order"), 15)
        expected = {"selvane_id": order["food_selvane_id"], "delivery_id": order["delivery_id"],
                    "preparation_minutes": 30}
        if not validated:
            fail("Ctrl+Enter did not validate the order")
        elif validated[0]["body"] != expected:
            fail(f"validation body {validated[0]['body']}, expected {expected}")
        if not wait_for(lambda: not playing_streams(), 10):
            fail("the ringtone goes on after the validation")
        if not wait_for(lambda: window_styles() and not is_topmost(), 10):
            fail(f"the window stays above the others after the alert: {window_styles()}")

        step("signed in, the computer is kept awake; a wake on a dead realtime path still rings")
        if not wait_for(lambda: "The computer is kept awake" in program.text(), 10):
            fail("the program did not ask Windows to keep the computer awake")
        close_window(visible_windows()[0])
        wait_for(lambda: not visible_windows(), 10)
        require(sandbox.control("POST", "/sandbox/realtime/freeze", {})["frozen"] == 1,
                "the realtime connection could not be frozen")
        woke = time.monotonic()
        wine(HOST_CHECKS, "--broadcast-resume")
        # Its notification is lost on the frozen connection: only the reconnection's reload finds it.
        order = sandbox.control("POST", "/sandbox/orders", {})
        if not wait_for(visible_windows, 15):
            fail("after the wake, the order placed meanwhile did not bring the window forward")
        else:
            print(f"figure: wake to the window forward {time.monotonic() - woke:.1f} s")
            focus(visible_windows()[0])
            xdotool("key", "ctrl+Return")
            if not wait_for(lambda: [entry for entry in sandbox.requests("client_validate_food_order")
                                     if entry["body"]["delivery_id"] == order["delivery_id"]], 15):
                fail("the order found after the wake was not validated")
        wait_for(lambda: not playing_streams(), 10)

        step("the profile's launch-at-startup switch writes and removes the Run value")
        focus(visible_windows()[0])
        # The top bar's profile menu (the button before the search field), its first entry "Mon profil".
        xdotool("key", "--delay", "300", "ctrl+f", "shift+Tab", "space")
        time.sleep(1)
        xdotool("key", "Return")
        time.sleep(2)
        # From the search field: the page's name, e-mail and zone fields, "Enregistrer", then the switch.
        to_switch = ["ctrl+f", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab"]
        xdotool("key", "--delay", "200", *to_switch, "space")
        written = wait_for(lambda: reg_query(RUN_KEY, RUN_VALUE), 15)
        if not written or "selvane.exe" not in written.lower():
            fail(f"switching launch at startup on wrote {written!r} as the Run value")
        time.sleep(1)
        xdotool("key", "--delay", "200", *to_switch, "space")
        if not wait_for(lambda: reg_query(RUN_KEY, RUN_VALUE) is None, 15):
            fail("switching launch at startup off left the Run value")

        step("a second start hands over to the first and exits 0")
        window = visible_windows()[0]
        close_window(window)
        wait_for(lambda: not visible_windows(), 10)
        second = subprocess.run([WINE, exe], env=env, capture_output=True, timeout=60)
        if second.returncode != 0:
            fail(f"the second start exited {second.returncode}")
        if not wait_for(visible_windows, 10):
            fail("the first copy's window did not show for the second start")
        if program.process.poll() is not None:
            fail("the first copy ended")

        step("\"selvane.exe --quit\" ends the running copy and says its window was shown (exit code 10)")
        quitting = wine(exe, "--quit", check=False, timeout=60)
        if quitting.returncode != 10:
            fail(f"selvane.exe --quit exited {quitting.returncode}, expected 10")
        if not program.ended(15):
            fail("the running copy did not end for --quit")
        program.kill()
        if wine(exe, "--quit", check=False, timeout=60).returncode != 0:
            fail("selvane.exe --quit without a running copy did not exit 0")

        step("the remembered session (6 KB) survives a restart, in its data-protected file")
        session_file = os.path.join(home, "AppData", "Roaming", "com.quenordis", "Selvane", "secure_store.dat")
        if not os.path.isfile(session_file):
            fail(f"no remembered session at {session_file}")
        else:
            with open(session_file, "rb") as sealed:
                content = sealed.read()
            print(f"figure: remembered session file {len(content)} bytes")
            if len(content) < 6000:
                fail(f"the remembered session holds {len(content)} bytes, not the 6 KB profile")
            if b"Teranga" in content or "Teranga".encode("utf-16-le") in content:
                fail("the remembered session is stored in clear")
        step("started from the Start menu with its remembered session's file held at the first read: signed in, "
             "with a log file")
        before = len(sandbox.requests("auth_password_login"))
        orders_before = len(sandbox.requests("selvane_portal_orders"))
        holder = subprocess.Popen([WINE, HOST_CHECKS, "--hold-file", windows_path(session_file), "4000"], env=env,
                                  stdout=subprocess.PIPE, text=True)
        if holder.stdout.readline().strip() != "holding":
            fail("the session file could not be held")
        started = time.monotonic()
        # The program inherits start's output: nothing to wait for on it.
        subprocess.run([WINE, "start", "/unix", shortcut], env=program_env(sandbox), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
        program = StartedCopy(log_file)
        require(program.pid, "the Start menu's shortcut started no program")
        require(wait_for(visible_windows, 30), "no first frame after a start from the Start menu")
        print(f"figure: Start menu to first frame {time.monotonic() - started:.2f} s")
        restored = wait_for(lambda: len(sandbox.requests("selvane_portal_orders")) > orders_before, 40)
        if not restored:
            fail("the restarted program did not load the portal")
        if len(sandbox.requests("auth_password_login")) != before:
            fail("the restarted program signed in again instead of using the remembered session")
        holder.wait(timeout=30)
        if not os.path.isfile(log_file):
            fail(f"no log file at {log_file}")
        else:
            logged = program.text()
            print(f"figure: log file {os.path.getsize(log_file)} bytes after three starts")
            if "illisible pour l’instant" not in logged:
                fail("the log does not say that the session file could not be read at first")
            for secret in (PASSWORD, PHONE):
                if secret in logged:
                    fail(f"the log file holds {secret!r}")

        step("an update over the running, signed-in copy hidden in the tray: the new version runs again, hidden "
             "and signed in, from new files")
        close_window(visible_windows()[0])
        wait_for(lambda: not visible_windows(), 10)
        # Every installed file made different from the installer's, as an older version's would be.
        for name in installed_version:
            with open(os.path.join(install_dir, name), "ab") as stale:
                stale.write(b"older version")
        accepted = sandbox.control("GET", "/sandbox/state")["realtime_connections_accepted"]
        dashboards = len(sandbox.requests("selvane_portal_dashboard"))
        updated_from = process_id(program)
        # The new version it starts inherits its output: nothing to wait for on it.
        installing = subprocess.run([WINE, INSTALLER, "/S"], env=program_env(sandbox), stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, timeout=120)
        if installing.returncode != 0:
            fail(f"the installation over a running copy exited {installing.returncode}")
        if not program.ended(15):
            fail("the installation left the running copy running")
        mixed = sorted(name for name, digest in file_hashes(install_dir).items()
                       if installed_version.get(name) != digest and name != "uninstall.exe")
        if mixed:
            fail(f"files not at the new version after the installation: {mixed[:5]}")
        program = StartedCopy(log_file, others={updated_from})
        require(program.pid, "the update did not start the new version")
        if not wait_for(lambda: sandbox.control("GET", "/sandbox/state")["realtime_connections_accepted"] > accepted,
                        40):
            fail("the new version did not open a realtime connection")
        if len(sandbox.requests("selvane_portal_dashboard")) <= dashboards:
            fail("the new version did not restore the session")
        if len(sandbox.requests("auth_password_login")) != before:
            fail("the new version signed in again instead of using the remembered session")
        time.sleep(2)
        if visible_windows():
            fail("the copy was hidden in the tray, the new version shows its window")

        step("an installation into a second folder with launch at startup on: one copy left, from the second "
             "folder, which the Run value names")
        wine("reg", "add", RUN_KEY, "/v", RUN_VALUE, "/d", f'"{windows_path(exe)}"', "/f")
        # No space: NSIS takes /D= unquoted, and wine would quote an argument with a space.
        second_dir = os.path.join(home, "AppData", "Local", "Programs", "SelvaneDeux")
        moved_from = process_id(program)
        installing = subprocess.run([WINE, INSTALLER, "/S", f"/D={windows_path(second_dir)}"],
                                    env=program_env(sandbox), stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, timeout=180)
        if installing.returncode != 0:
            fail(f"the installation into a second folder exited {installing.returncode}")
        if not program.ended(15):
            fail("the installation into a second folder left the first copy running")
        if os.path.exists(install_dir):
            fail(f"the first folder is left: {sorted(os.listdir(install_dir))[:5]}")
        install_dir = second_dir
        exe = os.path.join(install_dir, "selvane.exe")
        require(os.path.isfile(exe), f"no program at {exe}")
        run_value = reg_query(RUN_KEY, RUN_VALUE) or ""
        if run_value.lower() != f'"{windows_path(exe)}"'.lower():
            fail(f"the Run value names {run_value!r}, not the second folder's program")
        location = re.search(r"InstallLocation\s+REG_SZ\s+(.*?)\s*$", reg_query(UNINSTALL_KEY) or "", re.MULTILINE)
        if not location or location.group(1).lower() != windows_path(install_dir).lower():
            fail(f"Apps & features names {location.group(1) if location else None!r}")
        if not os.path.isfile(shortcut):
            fail("no Start-menu shortcut after the installation into a second folder")
        program = StartedCopy(log_file, others={moved_from})
        require(program.pid, "the installation into a second folder did not start the program again")
        time.sleep(3)
        if len(selvane_pids()) != 1:
            fail(f"{len(selvane_pids())} copies run after the installation into a second folder")

        step("an uninstallation cancelled at its confirmation leaves the copy running, and it rings")
        running_before = set(selvane_pids())
        uninstaller = subprocess.Popen([WINE, os.path.join(install_dir, "uninstall.exe")], env=env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        confirmation = wait_for(lambda: xdotool("search", "--onlyvisible", "--name", "Désinstallation"), 30)
        require(confirmation, "the uninstaller showed no confirmation page")
        time.sleep(1)
        focus(confirmation[0])
        xdotool("key", "Escape")
        if not wait_for(lambda: not xdotool("search", "--onlyvisible", "--name", "Désinstallation"), 15):
            fail("the uninstaller did not close on cancel")
        uninstaller.wait(timeout=30)
        time.sleep(2)
        # The same copy, still running: neither ended nor started again.
        running = set(selvane_pids())
        if not running or running != running_before:
            fail(f"cancelling the uninstallation ended the running copy (running {running_before}, then {running})")
        if not os.path.isfile(exe):
            fail("cancelling the uninstallation removed the program")
        order = sandbox.control("POST", "/sandbox/orders", {})
        if not wait_for(lambda: visible_windows() and playing_streams(), 30):
            fail("after the cancelled uninstallation, a new order did not ring")
        else:
            focus(visible_windows()[0])
            xdotool("key", "ctrl+Return")
            if not wait_for(lambda: [entry for entry in sandbox.requests("client_validate_food_order")
                                     if entry["body"]["delivery_id"] == order["delivery_id"]], 15):
                fail("the order after the cancelled uninstallation was not validated")
        wait_for(lambda: not playing_streams(), 10)

        step("a silent uninstallation of the running copy ends it and leaves nothing of ours")
        # The uninstaller hands over to a copy of itself in the temporary folder: its exit code says nothing.
        wine(os.path.join(install_dir, "uninstall.exe"), "/S")
        if not program.ended(60):
            fail("the uninstallation left the running copy running")
            print(program.text()[-2000:])
            program.kill()
        program = None
        # Every wine process ended: the uninstaller's copy has done its work.
        subprocess.run([WINESERVER, "-w"], env=env, timeout=120)
        if os.path.exists(exe):
            fail("the program is still installed")
        if os.path.exists(install_dir):
            fail(f"the installation folder is left: {os.listdir(install_dir)}")
        if not os.path.isfile(session_file):
            fail("a silent uninstallation forgot the remembered session")
        if os.path.exists(shortcut):
            fail("the Start-menu shortcut is left")
        if reg_query(RUN_KEY, RUN_VALUE) is not None:
            fail("the Run value is left")
        if reg_query(UNINSTALL_KEY) is not None:
            fail("the Apps & features entry is left")
    except Fatal:
        pass
    finally:
        if program:
            print(program.text()[-2000:])
            program.kill()
        if sandbox:
            sandbox.stop()
        subprocess.run([WINESERVER, "-k"], env=env)
        shutil.rmtree(work, ignore_errors=True)
    print("PASSED" if not failures else f"FAILED: {len(failures)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
