#!/usr/bin/python3
"""What a screen reader reaches in the running portal, asked through the AT-SPI bus as one would ask:
the finance rows' amounts, the order rows' references and amounts, the profile menu's entries, and the
launch-at-startup switch's Toggle action with the status line that follows it.

Usage: screen_reader_checks.py APPLICATION_NAME AUTOSTART_ENTRY_PATH
Prints one line per finding; exits 1 with a FAIL line at the first thing not found."""

import os
import sys
import time

import pyatspi

APPLICATION, ENTRY = sys.argv[1], sys.argv[2]


def fail(message):
    print("FAIL " + message, flush=True)
    sys.exit(1)


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for index in range(count):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APPLICATION:
            return app
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def actions_of(node):
    try:
        actions = node.queryAction()
    except NotImplementedError:
        return []
    return [actions.getName(index) for index in range(actions.nActions)]


def matching(test):
    app = application()
    found = []
    for node in walk(app):
        try:
            if showing(node) and test(node):
                found.append(node)
        except Exception:
            continue
    return found


def wait_for(what, test, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = matching(test)
        if found:
            return found
        time.sleep(0.2)
    fail("not found: " + what)


def act(name, action):
    node = wait_for(name, lambda n: n.name == name and action in actions_of(n))[0]
    node.queryAction().doAction(actions_of(node).index(action))
    print("did %s on %s" % (action, name), flush=True)


def wait_until(what, condition, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.1)
    fail(what)


# Finances: every movement and cash-out row says its amount.
act("Finances", "Press")
rows = wait_for("finance rows", lambda n: n.name.startswith("Ouvrir le détail d"))
for row in rows:
    if "F CFA" not in row.description:
        fail("finance row without its amount: %r, %r" % (row.name, row.description))
print("finance rows: %d, e.g. %r" % (len(rows), rows[0].description), flush=True)

# Orders: every row says its reference and its amount.
act("Commandes", "Press")
rows = wait_for("order rows", lambda n: n.name.startswith("Ouvrir la commande QN-"))
for row in rows:
    reference = "#" + row.name.split(" ")[3].rstrip(",")
    if reference not in row.description or "F CFA" not in row.description:
        fail("order row without its reference or amount: %r, %r" % (row.name, row.description))
print("order rows: %d, e.g. %r" % (len(rows), rows[0].description), flush=True)

# The profile menu, opened and chosen from the tree.
act("Menu du profil", "Press")
act("Mon profil", "Press")

# The startup switch: Toggle writes the autostart entry, and again removes it.
OFF = "Désactivé — Selvane devra être ouvert manuellement."
ON = "Activé — Selvane restera prêt à recevoir les commandes."
wait_for("status line off", lambda n: n.name == OFF)
act("Lancer Selvane au démarrage", "Toggle")
wait_until("the entry was not written", lambda: os.path.isfile(ENTRY))
wait_for("status line on", lambda n: n.name == ON)
switch = wait_for("switch on", lambda n: n.name == "Lancer Selvane au démarrage" and "Toggle" in actions_of(n))[0]
if not switch.getState().contains(pyatspi.STATE_CHECKED):
    fail("the switch does not say it is on")
print("entry written, status on", flush=True)
act("Lancer Selvane au démarrage", "Toggle")
wait_until("the entry was not removed", lambda: not os.path.exists(ENTRY))
wait_for("status line off again", lambda n: n.name == OFF)
print("entry removed, status off", flush=True)

act("Menu du profil", "Press")
act("Se déconnecter", "Press")
print("signed out", flush=True)
