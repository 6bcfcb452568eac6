"""Driving a running program through the accessibility bus and the X server's input, as a user
would: windows found by caption, controls by accessible name and role, clicks and keys sent with
xdotool at the controls' places on the screen.

Every wait polls with a timeout. Buttons that open a modal dialog are clicked, never activated
through the accessibility action: the action call would not return while the dialog is open.
"""

import os
import shutil
import subprocess
import time

import pyatspi
from gi.repository import GLib


class E2EError(Exception):
    """A step of the scenario that did not happen."""


# What the bus raises for an object that went away meanwhile (a dialog closing).
_GONE = GLib.GError


def log(text):
    print(f"[{time.strftime('%H:%M:%S')}] {text}", flush=True)


def wait_for(what, probe, timeout=20.0, interval=0.1):
    """Polls probe() until it returns something true and returns it."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = probe()
        except _GONE:
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise E2EError(f"{what}: nothing after {timeout:.0f} s")
        time.sleep(interval)


def role(acc):
    return acc.getRoleName()


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def focused(acc):
    return acc.getState().contains(pyatspi.STATE_FOCUSED)


def children(acc):
    result = []
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            result.append(child)
    return result


def start_registry():
    """Asks the desktop for its applications once: the bus starts the registry daemon on this
    first request, so it is there before the program announces itself."""
    return pyatspi.Registry.getDesktop(0).childCount >= 0


def application(pid):
    """The accessible application of the process, None while it is not on the bus yet."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid:
                return app
        except _GONE:
            continue
    return None


def top_windows(app):
    """The program's showing windows and dialogs, the newest last."""
    return [w for w in children(app) if showing(w)]


def window(app, title, roles=("frame", "dialog")):
    for w in top_windows(app):
        if w.name == title and role(w) in roles:
            return w
    return None


def dialog_with_text(app, ending):
    """The showing dialog with a text that ends with ending (message boxes keep their text in a
    text object, not in the dialog's name)."""
    for w in top_windows(app):
        if role(w) != "dialog":
            continue
        for text in find_all(w, lambda a: role(a) == "text"):
            if text_of(text).strip().endswith(ending):
                return w
    return None


# Containers whose items need not be searched for controls.
_LEAF_CONTAINERS = {"table cell", "list item", "menu item"}


def find_all(root, predicate):
    """Every showing descendant of root matching predicate, breadth first. Hidden subtrees (the
    other tab, closed menus) are skipped."""
    found = []
    queue = [root]
    while queue:
        acc = queue.pop(0)
        for child in children(acc):
            if not showing(child):
                continue
            if predicate(child):
                found.append(child)
            if role(child) not in _LEAF_CONTAINERS:
                queue.append(child)
    return found


def find(root, name, role_name):
    matches = find_all(root, lambda a: a.name == name and role(a) == role_name)
    return matches[0] if matches else None


def text_of(acc):
    """The text a label or field shows, empty for an object without text."""
    try:
        text = acc.queryText()
    except NotImplementedError:
        return ""
    return text.getText(0, text.characterCount)


def centre(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if box.width <= 0 or box.height <= 0:
        raise E2EError(f"{role(acc)} {acc.name!r} has no place on the screen")
    return box.x + box.width // 2, box.y + box.height // 2


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=20)


def click(acc, double=False):
    x, y = centre(acc)
    repeat = ["--repeat", "2", "--delay", "80"] if double else []
    # No --sync: it waits for the pointer to move and hangs when it is already there. The server
    # takes the test events in order, so the click lands where the move put the pointer.
    xdotool("mousemove", str(x), str(y), "click", *repeat, "1")


def type_text(text):
    xdotool("type", "--delay", "30", "--", text)


def key(*names):
    xdotool("key", "--delay", "50", *names)


def screenshot(path):
    """The whole screen as a PNG (ImageMagick's import); False when it could not be taken."""
    if not shutil.which("import"):
        return False
    subprocess.run(["import", "-window", "root", path], check=False, timeout=30)
    return os.path.exists(path)


def describe(acc, depth=0, max_depth=10, max_children=40):
    """The accessible tree under acc as indented lines: role, name, place on the screen."""
    try:
        line = f"{'  ' * depth}[{role(acc)}] {acc.name!r}"
        if role(acc) == "text":
            line += f" text={text_of(acc)!r}"
        try:
            box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            line += f" ({box.x},{box.y} {box.width}x{box.height})"
        except (NotImplementedError, _GONE):
            pass  # headers of a grid have no place of their own
        lines = [line]
        if depth < max_depth:
            kids = [c for c in children(acc) if showing(c)]
            for child in kids[:max_children]:
                lines += describe(child, depth + 1, max_depth, max_children)
            if len(kids) > max_children:
                lines.append(f"{'  ' * (depth + 1)}... {len(kids) - max_children} more")
        return lines
    except _GONE as error:
        return [f"{'  ' * depth}<gone: {error}>"]
