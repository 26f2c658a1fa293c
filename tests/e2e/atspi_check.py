"""The running program as a screen reader meets it, through AT-SPI.

    atspi_check.py PID CHECKER N R

Walks the accessible tree of the program with process id PID, finds its four
controls by role and name and the picture by its role and name, types N and R
into the boxes through the editable-text interface, presses GO through the
action interface and reads the results from the picture's description, which
must be what CHECKER ("e2e_check texts") computes for that press and what a
screenshot shows (e2e_check press, at the place and size the picture reports).
Then it makes an error (R = 1.5), reads the message box's caption, text and OK
button, presses OK and sees the focus back on GO; last, it presses Exit.

Along the way it records the events a screen reader hears and prints, per
step, what such a reader (Orca's rules) announces: a focus change names the
focused object; a changed description is read out when it belongs to the
focused object or to one that contains it. Exit 0 when everything holds, 1
with the reason when not.
"""

import subprocess
import sys
import tempfile
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PICTURE = "The sample, the axes and the least-squares line"
WINDOW = "No Correlation"
ERROR_CAPTION = "Pvorbel"
ERROR_TEXT = "The value of R is not valid."
# Generous: a loaded machine or a sanitizer build is slow to draw and to answer.
WAIT = 60.0


class Failure(Exception):
    pass


def pump(seconds):
    """Lets the events that have come in reach the listeners."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= deadline:
            return
        time.sleep(0.01)


def wait_for(what, test, seconds=WAIT):
    deadline = time.monotonic() + seconds
    while True:
        pump(0)
        value = test()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Failure(f"{what}: not within {seconds:.0f} s")
        time.sleep(0.05)


def role(obj):
    return obj.get_role_name()


def name(obj):
    return obj.get_name() or ""


def children(obj):
    return [obj.get_child_at_index(i) for i in range(obj.get_child_count())]


def walk(obj):
    yield obj
    for child in children(obj):
        if child is not None:
            yield from walk(child)


def describe(obj):
    return f"{role(obj)} {name(obj)!r}"


def is_ancestor(obj, of):
    """obj contains `of`, or is it."""
    while of is not None:
        if of == obj:
            return True
        of = of.get_parent()
    return False


class Listener:
    """Records the events a screen reader listens to, and what it would say."""

    KINDS = [
        "object:state-changed:focused",
        "object:property-change:accessible-description",
        "object:property-change:accessible-name",
        "window:create",
        "window:activate",
    ]

    def __init__(self):
        self.events = []
        self.focus = None
        self._listener = Atspi.EventListener.new(self._heard)
        for kind in self.KINDS:
            self._listener.register(kind)

    def _heard(self, event):
        try:
            source = event.source
            entry = {"type": event.type, "source": source, "what": describe(source)}
            if event.type == "object:state-changed:focused":
                if not event.detail1:
                    return
                self.focus = source
                entry["says"] = f"{name(source)}, {role(source)}"
            elif event.type == "window:activate" and role(source) in ("dialog", "alert"):
                # A message box that opens is read out whole: its caption and
                # its text.
                labels = [name(o) for o in walk(source) if role(o) == "label" and name(o)]
                entry["says"] = f"{name(source)}, {role(source)}: {' '.join(labels)}"
            elif event.type.startswith("object:property-change"):
                # Qt 6.4 sends the object, not its new text: the reader reads
                # the text from the object.
                if isinstance(event.any_data, str):
                    value = event.any_data
                elif event.type.endswith("accessible-description"):
                    value = source.get_description() or ""
                else:
                    value = name(source)
                entry["value"] = value
                if self.focus is not None and is_ancestor(source, self.focus) and value:
                    entry["says"] = value
            else:
                entry["says"] = f"{name(source)}, {role(source)}"
            self.events.append(entry)
        except GLib.Error:
            pass  # an object gone by the time its event is read

    def take(self):
        taken, self.events = self.events, []
        return taken


def announce(step, events):
    print(f"== {step}")
    for e in events:
        heard = f"[{e['type']} from {e['what']}]"
        if "says" in e:
            print(f"   says: {e['says']}    {heard}")
        else:
            print(f"   not read out: {heard} {e.get('value', '')!r}")
    if not events:
        print("   nothing")


def find_application(pid):
    desktop = Atspi.get_desktop(0)

    def found():
        for app in children(desktop):
            if app is not None and app.get_process_id() == pid:
                return app
        return None

    return wait_for(f"no application with process id {pid} on the accessibility bus", found)


def find_one(where, role_name, wanted):
    matches = [o for o in walk(where) if role(o) == role_name and name(o) == wanted]
    if len(matches) != 1:
        present = ", ".join(describe(o) for o in walk(where) if o is not where)
        raise Failure(
            f"{len(matches)} objects of role {role_name!r} named {wanted!r} (want 1); "
            f"the tree holds: {present}"
        )
    return matches[0]


def has(obj, interface):
    return interface in obj.get_interfaces()


def type_into(box, text):
    if not has(box, "EditableText"):
        raise Failure(f"{describe(box)} has no editable-text interface")
    old = Atspi.Text.get_character_count(box)
    if old and not Atspi.EditableText.delete_text(box, 0, old):
        raise Failure(f"cannot delete the text of {describe(box)}")
    if not Atspi.EditableText.insert_text(box, 0, text, len(text)):
        raise Failure(f"cannot type into {describe(box)}")
    wait_for(
        f"{describe(box)} to hold {text!r}",
        lambda: Atspi.Text.get_text(box, 0, -1) == text,
        10,
    )


def focused(obj):
    return obj.get_state_set().contains(Atspi.StateType.FOCUSED)


def wait_focus(obj, listener, seconds=10):
    """Waits for obj to have the focus, and a moment for the focus event to
    come in (the state decides: the program may not have heard yet that a
    listener wants its events)."""
    wait_for(
        f"the focus on {describe(obj)}", lambda: listener.focus == obj or focused(obj), seconds
    )
    pump(0.2)


def focus(obj, listener):
    if not Atspi.Component.grab_focus(obj):
        raise Failure(f"cannot focus {describe(obj)}")
    wait_focus(obj, listener)


def press(button):
    if not has(button, "Action"):
        raise Failure(f"{describe(button)} has no action interface")
    with warnings.catch_warnings():
        # Deprecated for a successor that this libatspi's bindings lack.
        warnings.simplefilter("ignore", DeprecationWarning)
        count = Atspi.Action.get_n_actions(button)
        names = [Atspi.Action.get_action_name(button, i) for i in range(count)]
    if "Press" not in names:
        raise Failure(f"{describe(button)} offers no Press action, only {names}")
    if not Atspi.Action.do_action(button, names.index("Press")):
        raise Failure(f"the Press action of {describe(button)} failed")


def picture_shows(checker, picture, n, r, press_no):
    """A screenshot of the screen shows the press at the place and size the
    picture reports."""
    extents = Atspi.Component.get_extents(picture, Atspi.CoordType.SCREEN)
    with tempfile.NamedTemporaryFile(suffix=".png") as shot:
        subprocess.run(["import", "-window", "root", shot.name], check=True, timeout=30)
        result = subprocess.run(
            [checker, "press", shot.name, str(extents.x), str(extents.y), str(extents.width),
             str(extents.height), n, r, str(press_no)],
            capture_output=True, text=True, timeout=60,
        )
    if result.returncode != 0:
        raise Failure(
            f"the screen does not show press {press_no} with N = {n}, R = {r} at "
            f"{extents.x},{extents.y} {extents.width}x{extents.height}: {result.stdout}"
            f"{result.stderr}"
        )


def main():
    pid, checker, n, r = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    listener = Listener()
    app = find_application(pid)
    window = wait_for(
        f"no frame named {WINDOW!r}",
        lambda: next((w for w in children(app) if role(w) == "frame" and name(w) == WINDOW), None),
    )

    exit_button = find_one(window, "push button", "Exit")
    go_button = find_one(window, "push button", "GO")
    n_box = find_one(window, "text", "N =")
    r_box = find_one(window, "text", "R =")
    picture = find_one(window, "image", PICTURE)
    found = (exit_button, n_box, go_button, r_box, picture)
    print(f"found: {', '.join(describe(o) for o in found)}")
    pump(0.3)
    listener.take()

    # A press, as a keyboard user makes it: N, R, then GO.
    focus(n_box, listener)
    type_into(n_box, n)
    announce(f"focus on the N box, typed {n}", listener.take())

    focus(r_box, listener)
    type_into(r_box, r)
    announce(f"focus on the R box, typed {r}", listener.take())

    focus(go_button, listener)
    announce("focus on GO", listener.take())

    expected = subprocess.run(
        [checker, "texts", n, r, "1"], capture_output=True, text=True, check=True, timeout=60
    ).stdout.strip()
    press(go_button)
    wait_for("the picture's description after the press", lambda: picture.get_description())
    # The window is described as well; its event may come a moment later.
    wait_for(
        "the description read out",
        lambda: any(e.get("says") == picture.get_description() for e in listener.events),
        10,
    )
    pump(0.3)
    events = listener.take()
    announce("GO pressed (Press action)", events)
    got = picture.get_description()
    if got != expected:
        raise Failure(f"the picture is described as {got!r}, the press drew {expected!r}")
    if not any(
        e["source"] == picture and e["type"].endswith("accessible-description") for e in events
    ):
        raise Failure("the picture's description changed without an event from the picture")
    picture_shows(checker, picture, n, r, 1)
    print(f"results: {got!r}, as drawn")

    # An error: R out of range. The box must be readable, and the focus must
    # come back to GO when it closes.
    type_into(r_box, "1.5")
    listener.take()
    press(go_button)

    def error_box():
        for w in children(app):
            if w is not None and role(w) in ("dialog", "alert") and name(w) == ERROR_CAPTION:
                return w
        return None

    box = wait_for(f"a message box captioned {ERROR_CAPTION!r}", error_box)
    ok = wait_for("an OK button in the box", lambda: find_one(box, "push button", "OK"))
    wait_focus(ok, listener)
    pump(0.3)
    announce("GO pressed with R = 1.5: the error box opens", listener.take())
    texts = [name(o) for o in walk(box) if role(o) == "label" and name(o)]
    if ERROR_TEXT not in texts:
        raise Failure(f"the box's labels read {texts}, not {ERROR_TEXT!r}")
    if picture.get_description() != expected:
        raise Failure(f"the failed press changed the description to {picture.get_description()!r}")
    print(f"error box: caption {name(box)!r}, text {ERROR_TEXT!r}, button OK")

    press(ok)
    wait_focus(go_button, listener)
    pump(0.3)
    announce("OK pressed: the box closes", listener.take())

    # The program ends as the script does; the caller sees it go.
    press(exit_button)
    print("OK: Exit pressed")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
