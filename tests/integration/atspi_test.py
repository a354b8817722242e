#!/usr/bin/python3
"""The game as a screen reader finds it: the real program, on a private session bus with the AT-SPI
registry, read and played through AT-SPI alone.

Nothing forces Qt's accessibility on: like a screen reader, the client sets `ScreenReaderEnabled` on the
session's accessibility bus (org.a11y.Status) and the game has to notice. Two orders are played:
  before  the registry runs and the screen reader listens before the game starts;
  after   the game starts first, the registry and the screen reader come later.
Each one walks the tree of the intro, starts a quick run (skipping the tutorial if it comes), checks the
round's answer cards, presses one through the Action interface and reads the reveal.

Qt 6.4 reads the accessibility bus's flags once, when it finds the bus: a screen reader that is turned on
after that may go unnoticed (the README says so). The `after` order checks that the game goes on either
way, and plays it through as in the `before` order whenever the game did join the late reader.

Usage: atspi_test.py KORVANE_BINARY [before|after ...] [--qt=VERSION]
Exit status: 0 passed, 1 failed, 77 skipped (a needed program or module is missing).
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import warnings

# The client library marks its older spellings deprecated; they are the ones every version has.
warnings.filterwarnings("ignore", category=DeprecationWarning)

SKIP = 77
TIMEOUT = 25.0  # seconds for any one thing to appear

LAUNCHER_CANDIDATES = ["/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"]
SYMBOLS = set("▶◀►◄✓✔✗○●█→←★☆■□▸")
KEY_HINT = re.compile(r"\[(?:[A-Z0-9]|CTRL\+[A-Z]|ÉCHAP|ENTRÉE|ESPACE|F\d{1,2})\]", re.IGNORECASE)

SESSION_CONF = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={path}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class Skip(Exception):
    pass


class Failure(Exception):
    pass


def need(path_or_name):
    found = path_or_name if os.path.isabs(path_or_name) and os.access(path_or_name, os.X_OK) \
        else shutil.which(path_or_name)
    if not found:
        raise Skip(f"{path_or_name} is not installed (scripts/install-deps installs it)")
    return found


def wait_for(what, probe, timeout=TIMEOUT, step=0.1):
    """Calls `probe` until it returns something true, and returns that; fails after `timeout`."""
    end = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < end:
        try:
            value = probe()
            if value:
                return value
        except Exception as e:  # a node that went with its screen: ask again
            last_error = e
        time.sleep(step)
    raise Failure(f"timed out waiting for {what}" + (f" (last error: {last_error})" if last_error else ""))


class Processes:
    """Every process this test starts, each ended by its own id, the last started first."""

    def __init__(self):
        self.started = []

    def start(self, args, **kw):
        p = subprocess.Popen(args, start_new_session=True, **kw)
        self.started.append(p)
        return p

    def stop_all(self):
        for p in reversed(self.started):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for p in reversed(self.started):
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(p.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                p.wait(timeout=5)


# ---- the screen reader's side -----------------------------------------------------------------------

def atspi():
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    return Atspi


def walk(node, out, depth=0):
    if depth > 60:
        return
    out.append(node)
    try:
        count = node.get_child_count()
    except Exception:  # gone while the tree was read
        return
    for k in range(count):
        try:
            child = node.get_child_at_index(k)
        except Exception:
            continue
        if child is not None:
            walk(child, out, depth + 1)


def describe(Atspi, node):
    states = node.get_state_set()
    return {
        "node": node,
        "role": node.get_role_name(),
        "name": node.get_name() or "",
        "description": node.get_description() or "",
        "enabled": states.contains(Atspi.StateType.ENABLED),
        "showing": states.contains(Atspi.StateType.SHOWING),
        "checked": states.contains(Atspi.StateType.CHECKED),
    }


def find_app(Atspi):
    desktop = Atspi.get_desktop(0)
    for k in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(k)
        if app is not None and (app.get_name() or "").lower() == "korvane":
            return app
    return None


def snapshot(Atspi, app):
    """The nodes a screen reader presents: those showing. A screen that was just replaced stays hidden
    in place for a moment (the game keeps it so that a reader can still ask about its old focus)."""
    nodes = []
    walk(app, nodes)
    described = []
    for n in nodes[1:]:
        try:
            d = describe(Atspi, n)
        except Exception:  # a node that went with its screen while the tree was read
            continue
        if d["showing"]:
            described.append(d)
    return described


def buttons(nodes):
    return [n for n in nodes if n["role"] in ("push button", "toggle button", "button")]


def press(Atspi, node):
    """The assistive press, through the node's Action interface."""
    action = node.get_action_iface()
    if action is None:
        raise Failure(f"«{node.get_name()}» has no Action interface")
    names = [(action.get_action_name(k) or "").lower() for k in range(action.get_n_actions())]
    if "press" not in names:
        raise Failure(f"«{node.get_name()}» offers no press action: {names}")
    action.do_action(names.index("press"))


def check_names(nodes, where):
    """Names a player hears: sentence-case French, without symbols or key hints."""
    for n in nodes:
        name = n["name"]
        if n["role"] in ("filler", "panel") and not name:
            continue
        if not name.strip():
            raise Failure(f"{where}: a {n['role']} has no name")
        if any(ch in SYMBOLS for ch in name):
            raise Failure(f"{where}: «{name}» carries a symbol")
        # A key hint as the screen draws it: «[J]», «[CTRL+Q]», «[1]». Brackets around a word are the
        # bank's own text (a card may quote «[masqué]»).
        if KEY_HINT.search(name):
            raise Failure(f"{where}: «{name}» carries a key hint")
        letters = [ch for ch in name if ch.isalpha()]
        if len(letters) > 6 and all(ch.isupper() for ch in letters):
            raise Failure(f"{where}: «{name}» is upper-cased")


def names_of(nodes):
    return [n["name"] for n in nodes]


def said(text):
    """A name as compared here: the no-break spaces of French typography as plain ones."""
    return " ".join(text.replace("\u202f", " ").replace("\u00a0", " ").split())


def focused(Atspi, nodes):
    return [n for n in nodes if n["node"].get_state_set().contains(Atspi.StateType.FOCUSED)]


def landed(Atspi, app, where, names=None):
    """After a screen change (the caller waited for the new screen): the focus is on a text of that
    screen (its heading, or the verdict) that a screen reader can say, and that holds its characters in
    its Text interface. `names`, when given, are the names it may have."""

    def probe():
        nodes = snapshot(Atspi, app)
        f = focused(Atspi, nodes)
        return (nodes, f[0]) if f and f[0]["name"].strip() else None

    nodes, f = wait_for(f"{where}: the focus on the new screen", probe)
    if f["role"] != "label":
        raise Failure(f"{where}: the focus landed on a {f['role']} «{f['name']}», not on the screen's heading")
    if names is not None and said(f["name"]) not in names:
        raise Failure(f"{where}: the focus landed on «{f['name']}», not on one of {sorted(names)}")
    text = f["node"].get_text_iface()
    if text is None or text.get_character_count() != len(f["name"]) \
            or text.get_text(0, text.get_character_count()) != f["name"]:
        raise Failure(f"{where}: the Text interface of «{f['name']}» does not hold its characters")
    return nodes, f


def dump(nodes, log, what):
    """The tree as the screen reader got it, for people to read (KORVANE_ATSPI_DUMP=1)."""
    if os.environ.get("KORVANE_ATSPI_DUMP"):
        for n in nodes:
            flags = ("" if n["enabled"] else " disabled") + (" checked" if n["checked"] else "")
            extra = f" ({n['description']})" if n["description"] else ""
            log(f"  {what}: {n['role']}{flags}: «{n['name'][:90]}»{extra}")


RUN_ENTRIES = ("Partie guidée", "Partie rapide")


def play_through(Atspi, log):
    app = wait_for("the game on the accessibility bus", lambda: find_app(Atspi))
    log(f"application «{app.get_name()}» found")

    # ---- the intro
    def intro_ready():
        nodes = snapshot(Atspi, app)
        return nodes if any(b["name"] in RUN_ENTRIES for b in buttons(nodes)) else None

    intro = wait_for("the intro's buttons", intro_ready)
    dump(intro, log, "intro")
    names = [b["name"] for b in buttons(intro)]
    log("intro buttons: " + " | ".join(names))
    # A fresh save starts with the guided run, in the place of the quick run.
    run_entry = next(b["name"] for b in buttons(intro) if b["name"] in RUN_ENTRIES)
    for expected in [run_entry, "Campagne", "Atelier de défense", "Bibliothèque", "Partie du jour",
                     "Réglages", "Comment jouer", "Ouvrir une banque…"]:
        if expected not in names:
            raise Failure(f"intro: no button «{expected}» among {names}")
    review = [b for b in buttons(intro) if b["name"].startswith("Révision")]
    if not review or review[0]["enabled"]:
        raise Failure("intro: the review button, with nothing to review, must be reported disabled")
    if not any(b["enabled"] for b in buttons(intro) if b["name"] == run_entry):
        raise Failure(f"intro: «{run_entry}» is reported disabled")
    shortcut = [b for b in buttons(intro) if b["name"] == "Réglages"][0]
    if "O" not in shortcut["description"]:
        raise Failure(f"intro: the settings button's description «{shortcut['description']}» names no shortcut")
    texts = [n for n in intro if n["role"] == "label"]
    if not any("Lumio Vasto 5.5" in n["name"] for n in texts):
        raise Failure("intro: the pitch is not read")
    check_names(buttons(intro), "intro")
    log(f"intro: {len(intro)} nodes, {len(texts)} texts")

    landed(Atspi, app, "intro")

    walk_workshop(Atspi, app, log)
    intro = wait_for("the intro again", intro_ready)
    landed(Atspi, app, "intro, back from the workshop")

    walk_library(Atspi, app, log)
    intro = wait_for("the intro again", intro_ready)
    landed(Atspi, app, "intro, back from the library")

    # ---- a whole run (a fresh save's guided run, or a quick run): through the tutorial if it comes first
    press(Atspi, [b for b in buttons(intro) if b["name"] == run_entry][0]["node"])
    seen = play_run(Atspi, app, log)

    # ---- «Rejouer»: the focus lands on the new run's first screen. A guided run is not replayed: its end
    # leads home, where the quick run is started and then replayed.
    def end_ready():
        nodes = snapshot(Atspi, app)
        return nodes if any(b["name"] in ("Rejouer", "Accueil") for b in buttons(nodes)) else None

    end = wait_for("the end screen", end_ready)
    if not any(b["name"] == "Rejouer" for b in buttons(end)):
        press(Atspi, [b for b in buttons(end) if b["name"] == "Accueil"][0]["node"])
        home = wait_for("the intro after the guided run", intro_ready)
        press(Atspi, [b for b in buttons(home) if b["name"] == "Partie rapide"][0]["node"])
        play_run(Atspi, app, log)
        end = wait_for("the quick run's end screen", end_ready)
    reopen_rows(Atspi, app, end, log)
    end = wait_for("the end screen, back from a reveal", end_ready)
    press(Atspi, [b for b in buttons(end) if b["name"] == "Rejouer"][0]["node"])
    wait_for("the new run's round", lambda: screen_of(snapshot(Atspi, app))[0] in ("round", "sort"))
    _, f = landed(Atspi, app, "after «Rejouer»")
    log(f"after «Rejouer», the focus is on «{f['name']}»")

    # The secret of a system prompt is said hidden, and what a reveal highlights is found.
    if not seen["masked"]:
        raise Failure("no system prompt of the run said its secret as «[masqué]»")
    if seen["legends"] and not seen["passages"]:
        raise Failure("reveals showed a highlight legend, but no highlighted passage was named")
    log(f"run: {seen['rounds']} rounds, {seen['masked']} secrets said hidden, {seen['passages']} reveals naming "
        f"their highlighted passages of {seen['legends']} with a legend")


VERDICTS = {"Bien vu !", "Raté !", "Presque !"}


def screen_of(nodes):
    """Which screen the tree shows, by its controls."""
    names = [b["name"] for b in buttons(nodes)]
    if any(n in ("Manche suivante", "Score final") for n in names):
        return "reveal", nodes
    if any(n.startswith("Réponse 1 :") for n in names):
        return "round", nodes
    if any(n.startswith("Probabiliste (carte ") for n in names):
        return "sort", nodes
    if "Rejouer" in names or ("Accueil" in names and "Partie rapide" not in names and not any(
            n.startswith("Choisir") for n in names)):
        return "end", nodes
    if "Passer" in names or any(n.startswith("C’est parti") for n in names):
        return "tutorial", nodes
    return None, nodes


def play_run(Atspi, app, log):
    seen = {"rounds": 0, "masked": 0, "passages": 0, "legends": 0}
    checked_cards = False
    for _ in range(40):
        kind, nodes = wait_for("the next screen of the run", lambda: (lambda k: k if k[0] else None)(
            screen_of(snapshot(Atspi, app))), timeout=2 * TIMEOUT)
        if kind == "end":
            landed(Atspi, app, "end screen")
            return seen
        if kind == "tutorial":
            landed(Atspi, app, "tutorial")
            # «Passer», or on a tutorial of one page (before the guided run) its only way on.
            press(Atspi, [b for b in buttons(nodes) if b["name"] == "Passer" or b["name"].startswith("C’est parti")][0]["node"])
            wait_for("the tutorial to go", lambda: screen_of(snapshot(Atspi, app))[0] != "tutorial")
            continue
        if kind == "reveal":
            raise Failure("a reveal came without an answer")
        seen["rounds"] += 1
        where = f"round {seen['rounds']}"
        nodes, f = landed(Atspi, app, where)
        labels = [n["name"] for n in nodes if n["role"] == "label"]
        if any("█" in t for t in labels):
            raise Failure(f"{where}: a text still carries the blocks of a secret")
        seen["masked"] += any("[masqué]" in t for t in labels)
        if kind == "round":
            cards = [b for b in buttons(nodes) if b["name"].startswith("Réponse ")]
            if not checked_cards:
                check_round(nodes, cards, log)
                checked_cards = True
            press(Atspi, cards[0]["node"])
        else:
            sort_all(Atspi, app, nodes)

        reveal = wait_for(f"{where}: the reveal", lambda: (lambda k: k[1] if k[0] == "reveal" else None)(
            screen_of(snapshot(Atspi, app))))
        dump(reveal, log, "reveal")
        reveal, f = landed(Atspi, app, f"{where}: the reveal", names=VERDICTS)
        if "Score" not in f["description"]:
            raise Failure(f"{where}: the verdict «{f['name']}» says no score: «{f['description']}»")
        if seen["rounds"] == 1:
            check_reveal(reveal, log)
            log(f"reveal: the focus on «{f['name']}», described «{f['description']}»")
        if any(n["name"].startswith("Surligné en") for n in reveal if n["role"] == "label"):
            seen["legends"] += 1
            seen["passages"] += any(n["description"].startswith("Passage surligné") for n in reveal)
        check_names(buttons(reveal), "reveal")
        nexts = [b for b in buttons(reveal) if b["name"] in ("Manche suivante", "Score final")]
        press(Atspi, nexts[0]["node"])
        wait_for(f"{where}: the reveal to go", lambda: screen_of(snapshot(Atspi, app))[0] not in ("reveal", None))
    raise Failure("the run never ended")


def check_round(nodes, cards, log):
    dump(nodes, log, "round")
    log("round cards: " + " | ".join(c["name"][:60] for c in cards))
    if len(cards) < 2:
        raise Failure(f"round: {len(cards)} answer card(s)")
    for k, c in enumerate(cards):
        # The number the card shows, which is also its key.
        if not c["name"].startswith(f"Réponse {k + 1} :") or len(c["name"].split(":", 1)[1].strip()) == 0:
            raise Failure(f"round: card «{c['name']}» is not named by its number {k + 1} and its text")
    confidence = [b for b in buttons(nodes) if b["name"] in ("Je devine", "Plutôt sûr", "Certain")]
    if len(confidence) != 3:
        raise Failure(f"round: confidence options {[b['name'] for b in confidence]}")
    check_names(buttons(nodes), "round")


def sort_all(Atspi, app, nodes):
    """A sorting round by assistive presses: a side for every card, then «Valider»."""
    for _ in range(20):
        sides = [b for b in buttons(nodes) if b["name"].startswith(("Probabiliste (carte ", "Déterministe (carte "))]
        done = {b["name"].split("(carte ")[1] for b in sides if b["checked"]}
        todo = [b for b in sides if b["name"].startswith("Probabiliste") and b["name"].split("(carte ")[1] not in done]
        if not todo:
            break
        press(Atspi, todo[0]["node"])
        card = todo[0]["name"]
        nodes = wait_for("the side chosen", lambda: (lambda n: n if any(
            b["name"] == card and b["checked"] for b in buttons(n)) else None)(snapshot(Atspi, app)))
    press(Atspi, [b for b in buttons(nodes) if b["name"] == "Valider"][0]["node"])


def check_reveal(reveal, log):
    # The explanation: a scroll area named for it, whose texts are read as its children.
    panes = [n for n in reveal if n["role"] in ("panel", "scroll pane") and n["name"] == "Explication"]
    if not panes:
        raise Failure("reveal: no scroll area named «Explication»")
    inside = []
    walk(panes[0]["node"], inside)
    texts = [n.get_name() for n in inside[1:] if n.get_role_name() == "label" and n.get_name()]
    log(f"reveal: {len(reveal)} nodes; the explanation reads: " + " | ".join(t[:40] for t in texts[:8]))
    if len(texts) < 3:
        raise Failure(f"reveal: the explanation holds only {texts}")


def walk_workshop(Atspi, app, log):
    """The defense workshop from its first screen to its last, by assistive presses alone, the focus
    checked on every screen it shows."""
    intro = snapshot(Atspi, app)
    press(Atspi, [b for b in buttons(intro) if b["name"] == "Atelier de défense"][0]["node"])
    first = wait_for("the workshop", lambda: (lambda n: n if any(
        b["name"].startswith(("Choisir", "Jouer le scénario")) for b in buttons(n)) else None)(snapshot(Atspi, app)))
    scenarios = [b["name"] for b in buttons(first) if b["name"].startswith("Jouer le scénario")]
    if scenarios:
        # A bank of several scenarios opens on their chooser: each button names its scenario.
        landed(Atspi, app, "workshop chooser")
        if len(set(scenarios)) != len(scenarios) or not all(" : " in c for c in scenarios):
            raise Failure(f"workshop: the chooser does not say which scenario each button plays: {scenarios}")
        log("workshop scenarios: " + " | ".join(scenarios))
        press(Atspi, [b for b in buttons(first) if b["name"] == scenarios[0]][0]["node"])
        first = wait_for("the workshop's first scenario", lambda: (lambda n: n if any(
            b["name"].startswith("Choisir") for b in buttons(n)) else None)(snapshot(Atspi, app)))
    landed(Atspi, app, "workshop")
    choices = [b["name"] for b in buttons(first) if b["name"].startswith("Choisir")]
    if len(set(choices)) != len(choices) or not all(c.startswith("Choisir la clause ") for c in choices):
        raise Failure(f"workshop: the choices do not say which clause each adds: {choices}")
    log("workshop choices: " + " | ".join(choices))
    press(Atspi, [b for b in buttons(first) if b["name"].startswith("Choisir")][0]["node"])
    last = {b["name"] for b in buttons(first)}
    for step in range(20):
        nodes = wait_for(f"workshop step {step + 1}", lambda: (lambda n: n if {b["name"] for b in buttons(n)} != last
                                                            else None)(snapshot(Atspi, app)))
        nodes, f = landed(Atspi, app, f"workshop step {step + 1}")
        names = [b["name"] for b in buttons(nodes) if b["enabled"]]
        last = set(names) | {b["name"] for b in buttons(nodes)}
        check_names(buttons(nodes), f"workshop step {step + 1}")
        if "Essayer une autre phrase" in names:
            press(Atspi, [b for b in buttons(nodes) if b["name"] == "Accueil"][0]["node"])
            log(f"workshop: {step + 1} screens after the choice, each with the focus on its heading")
            return
        pick = [n for n in names if n[:1].isdigit()] or \
               [n for n in names if n in ("Vague suivante", "La protection de structure")] or \
               [n for n in names if n not in ("Retour", "Accueil")]
        if not pick:
            raise Failure(f"workshop step {step + 1}: nothing to press among {names}")
        press(Atspi, [b for b in buttons(nodes) if b["name"] == pick[0]][0]["node"])
    raise Failure("the workshop never ended")


def focus_on(Atspi, app, where, name):
    """The focus on the control called `name` (the one the player left a screen from)."""
    def probe():
        f = focused(Atspi, snapshot(Atspi, app))
        return f[0] if f and said(f[0]["name"]) == said(name) else None
    return wait_for(f"{where}: the focus back on «{name}»", probe)


def walk_library(Atspi, app, log):
    """The library's index, a filter, a family's page and the way back to its entry, by assistive presses."""
    def index_ready():
        nodes = snapshot(Atspi, app)
        return nodes if any(b["name"].startswith("Ouvrir la famille") for b in buttons(nodes)) else None

    press(Atspi, [b for b in buttons(snapshot(Atspi, app)) if b["name"] == "Bibliothèque"][0]["node"])
    index = wait_for("the library's index", index_ready)
    landed(Atspi, app, "library", names={"Bibliothèque des techniques"})
    check_names(buttons(index), "library")
    families = [b for b in buttons(index) if b["name"].startswith("Ouvrir la famille")]
    if len({b["name"] for b in families}) != len(families) or not all(" : " in b["name"] for b in families):
        raise Failure(f"library: the families do not say which each opens: {[b['name'] for b in families][:4]}")
    filters = [b for b in buttons(index) if b["name"].startswith(("Tout montrer", "Filtre "))]
    if len(filters) != 4:
        raise Failure(f"library: four filters expected, got {[b['name'] for b in filters]}")
    if not [b for b in filters if b["name"].startswith("Tout montrer")][0]["checked"]:
        raise Failure("library: «Tout» is not reported checked at first")
    log(f"library: {len(families)} families, filters " + " | ".join(b["name"] for b in filters))

    # «Vus» on a fresh save keeps nothing, and says so; «Tout» brings the families back.
    press(Atspi, [b for b in filters if b["name"].startswith("Filtre Vus")][0]["node"])
    # The index is built again in place: wait for the new one whole, not for the old one's going.
    seen = wait_for("the filter «Vus»", lambda: (lambda n: n if not any(
        b["name"].startswith("Ouvrir la famille") for b in buttons(n)) and any(
        t["role"] == "label" and t["name"].startswith("Aucune entrée") for t in n) else None)(snapshot(Atspi, app)))
    if not any(n["name"].startswith("Aucune entrée") for n in seen if n["role"] == "label"):
        raise Failure("library: a filter that keeps nothing does not say so")
    if not [b for b in buttons(seen) if b["name"].startswith("Filtre Vus")][0]["checked"]:
        raise Failure("library: the filter «Vus» is not reported checked")
    press(Atspi, [b for b in buttons(seen) if b["name"].startswith("Tout montrer")][0]["node"])
    index = wait_for("the whole index again", index_ready)

    target = [b for b in buttons(index) if b["name"].startswith("Ouvrir la famille")][-1]
    press(Atspi, target["node"])
    page = wait_for("a family's page, which says an unplayed family's outcomes come once played", lambda: (lambda n: n if not any(
        b["name"].startswith("Ouvrir la famille") for b in buttons(n)) and any(
        b["name"] == "Retour" for b in buttons(n)) and any(
        t["role"] == "label" and "paraît une fois que tu l’as jouée" in t["name"] for t in n) else None)(
        snapshot(Atspi, app)))
    _, f = landed(Atspi, app, "family page")
    if not f["name"].startswith("Famille "):
        raise Failure(f"family page: the focus landed on «{f['name']}», not on the family's name")
    press(Atspi, [b for b in buttons(page) if b["name"] == "Retour"][0]["node"])
    focus_on(Atspi, app, "library, back from a family", target["name"])
    index = wait_for("the index again", index_ready)
    press(Atspi, [b for b in buttons(index) if b["name"] == "Retour"][0]["node"])
    log(f"library: «{f['name']}» opened on its own page, and the way back gave the focus to its entry")


def reopen_rows(Atspi, app, end, log):
    """A row of the end screen opens its reveal again, and the way back gives the focus to that row."""
    rows = [b for b in buttons(end) if b["name"].startswith("Revoir l’explication : ")]
    if not rows:
        raise Failure("end screen: no row opens its reveal again")
    check_names(rows, "end screen rows")
    row = rows[len(rows) // 2]
    press(Atspi, row["node"])
    reveal = wait_for("the reveal opened again", lambda: (lambda k: k[1] if k[0] == "reveal" else None)(
        screen_of(snapshot(Atspi, app))))
    landed(Atspi, app, "the reveal opened again", names=VERDICTS)
    press(Atspi, [b for b in buttons(reveal) if b["name"] == "Score final"][0]["node"])
    focus_on(Atspi, app, "end screen, back from a reveal", row["name"])
    log(f"end screen: {len(rows)} rows open their reveal again; «{row['name']}» did and came back")


# ---- the session ------------------------------------------------------------------------------------

def set_screen_reader(env, on=True):
    """What a screen reader does on start: ScreenReaderEnabled on org.a11y.Status."""
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                    "string:ScreenReaderEnabled", f"variant:boolean:{'true' if on else 'false'}"],
                   env=env, check=True, stdout=subprocess.DEVNULL, timeout=10)


def name_has_owner(env, name):
    r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                        "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                       env=env, capture_output=True, text=True, timeout=10)
    return r.returncode == 0 and "boolean true" in r.stdout


def scenario(binary, order, qt_version):
    for tool in ("dbus-daemon", "dbus-send", "Xvfb"):
        need(tool)
    launcher = next((p for p in LAUNCHER_CANDIDATES if os.access(p, os.X_OK)), None)
    if not launcher:
        raise Skip("at-spi-bus-launcher is not installed (package at-spi2-core)")
    try:
        atspi()
    except (ImportError, ValueError) as e:
        raise Skip(f"the AT-SPI client library is missing (python3-gi, gir1.2-atspi-2.0): {e}")

    procs = Processes()
    tmp = tempfile.mkdtemp(prefix="korvane-atspi-")
    log_lines = []

    def log(line):
        log_lines.append(line)
        print(f"[{order}] {line}", flush=True)

    try:
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY", "DBUS_", "AT_SPI", "QT_QPA"))}
        for sub in ("home", "data", "config", "cache", "runtime"):
            os.makedirs(os.path.join(tmp, sub), mode=0o700)
        env.update(HOME=os.path.join(tmp, "home"), XDG_DATA_HOME=os.path.join(tmp, "data"),
                   XDG_CONFIG_HOME=os.path.join(tmp, "config"), XDG_CACHE_HOME=os.path.join(tmp, "cache"),
                   XDG_RUNTIME_DIR=os.path.join(tmp, "runtime"), GSETTINGS_BACKEND="memory",
                   NO_AT_BRIDGE="0", SDL_AUDIODRIVER="dummy", QT_QUICK_BACKEND="software",
                   QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")

        # A display of our own.
        r, w = os.pipe()
        procs.start(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                    pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        end = time.monotonic() + TIMEOUT
        while not number.endswith(b"\n") and time.monotonic() < end:
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        if not number.strip():
            raise Failure("Xvfb gave no display")
        env["DISPLAY"] = ":" + number.decode().strip()

        # A session bus of our own, with no service that starts by itself.
        conf = os.path.join(tmp, "session.conf")
        bus = os.path.join(tmp, "session_bus")
        with open(conf, "w") as f:
            f.write(SESSION_CONF.format(path=bus))
        procs.start(["dbus-daemon", "--config-file", conf, "--nofork", "--nopidfile"], env=env,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={bus}"
        wait_for("the session bus", lambda: os.path.exists(bus) and name_has_owner(env, "org.freedesktop.DBus"))

        def start_registry():
            procs.start([launcher, "--launch-immediately"], env=env, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)
            wait_for("the accessibility bus", lambda: name_has_owner(env, "org.a11y.Bus"))
            set_screen_reader(env)

        def start_game():
            out = open(os.path.join(tmp, "game.log"), "w")
            game = procs.start([binary, "--save=test_atspi.toml"], env=env, stdout=out,
                               stderr=subprocess.STDOUT)
            time.sleep(0.5)
            if game.poll() is not None:
                raise Failure(f"the game stopped at once: {open(out.name).read()}")
            return game

        if order == "before":
            start_registry()
            game = start_game()
        else:
            game = start_game()
            # The first screen is up before anything listens: on a loaded machine (a parallel build
            # beside the suite) the game can take seconds to reach it.
            time.sleep(6.0)
            start_registry()

        # The client speaks to the same session.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["DISPLAY"] = env["DISPLAY"]
        Atspi = atspi()
        Atspi.init()
        if order == "after" and qt_version < (6, 5):
            # This Qt may read the bus's flags only once, when it finds the bus, and then miss a reader
            # that starts later (the README says so). Whether it joins depends on the moment it looked:
            # both are passes, and a game that joined is played through as in the other order.
            try:
                joined = wait_for("the game on the late bus", lambda: find_app(Atspi), timeout=5.0)
            except Failure:
                joined = None
            if game.poll() is not None:
                raise Failure("the game stopped while the registry started")
            if joined is None:
                log(f"as the README says, Qt {'.'.join(map(str, qt_version))} did not join a screen reader "
                    "that started after the game; the game goes on")
                return
            log("the game joined a screen reader that started after it: played through")
        play_through(Atspi, log)
        log("passed")
    finally:
        procs.stop_all()
        game_log = os.path.join(tmp, "game.log")
        if os.path.exists(game_log):
            text = open(game_log, errors="replace").read().strip()
            if text:
                print(f"[{order}] game output:\n{text[-3000:]}", flush=True)
        shutil.rmtree(tmp, ignore_errors=True)


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    qt = next((a.split("=", 1)[1] for a in argv if a.startswith("--qt=")), "")
    argv = [a for a in argv if not a.startswith("--qt=")]
    qt_version = tuple(int(x) for x in qt.split(".")[:2] if x.isdigit()) or (99, 0)
    binary = os.path.abspath(argv[1])
    if not os.access(binary, os.X_OK):
        print(f"SKIP: the game {binary} is not built")
        return SKIP
    orders = argv[2:] or ["before", "after"]
    if len(orders) > 1:
        # Each order in a process of its own: the client library binds to one session for life.
        status = 0
        for order in orders:
            rc = subprocess.run([sys.executable, argv[0], binary, order, f"--qt={qt}"], timeout=240).returncode
            if rc == SKIP:
                return SKIP
            status = status or rc
        return status
    try:
        scenario(binary, orders[0], qt_version)
        return 0
    except Skip as e:
        print(f"SKIP: {e}")
        return SKIP
    except Failure as e:
        print(f"FAIL [{orders[0]}]: {e}")
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
