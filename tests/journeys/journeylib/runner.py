"""Runs one journey: its own world, desktop and program; on failure a screenshot and a tree dump."""
import os
import shutil
import signal
import sys
import time
import traceback

from .desktop import Desktop
from .failure import JourneyFailure
from .world import World

JOURNEYS = {}


def journey(name):
    """Registers a journey under the name its test has (journey_<name>)."""
    def register(fn):
        if name in JOURNEYS:
            raise ValueError("two journeys named " + name)
        JOURNEYS[name] = fn
        return fn
    return register


class Journey:
    """What a journey works with: world (files, printer), the program and its input."""

    def __init__(self, name, build_dir, out_dir):
        self.name = name
        self.out_dir = out_dir
        self.world = World(build_dir)
        self.desktop = None
        self.programs = []
        self.cleanups = []  # what a journey started besides the program, ended after it

    def start(self, *args, splash=False, wait_main=True, data_folders=True, env=None):
        """Starts nubo (env: variables that differ from the world's); returns the Program."""
        from .program import Program
        from .xinput import Input
        if data_folders:
            self.world.make_data_folders()
        keys = Input(dict(self.world.environment(), **self.desktop.environment()))
        program = Program(self.world, self.desktop, keys, self.out_dir, "nubo%d" % (len(self.programs) + 1), env)
        self.programs.append(program)
        return program.start(*args, splash=splash, wait_main=wait_main)

    def save_evidence(self):
        paths = []
        try:
            paths.append(self.desktop.screenshot(os.path.join(self.out_dir, "screen.png")))
        except Exception as e:  # noqa: BLE001
            print("journey: no screenshot: %s" % e, file=sys.stderr)
        for i, program in enumerate(self.programs, 1):
            if program.app is None:
                continue
            path = os.path.join(self.out_dir, "tree%d.txt" % i)
            try:
                with open(path, "w") as f:
                    program.app.dump(f)
                paths.append(path)
            except Exception as e:  # noqa: BLE001
                print("journey: no tree dump: %s" % e, file=sys.stderr)
        return paths


def _out_of_time(signum, frame):
    raise JourneyFailure("the journey ran out of time")


def run(name, build_dir, out_dir, slowness=1.0, time_limit=0):
    """Runs the journey; returns 0 when it passed. With a time limit (seconds) it fails by itself
    before a test runner would kill it, so that it still ends its X server and bus."""
    os.makedirs(out_dir, exist_ok=True)
    for old in os.listdir(out_dir):
        path = os.path.join(out_dir, old)
        if os.path.isfile(path):
            os.remove(path)
    j = Journey(name, build_dir, out_dir)
    j.desktop = Desktop(out_dir, j.world.runtime)
    started = time.monotonic()
    passed = False
    if time_limit > 0:
        signal.signal(signal.SIGALRM, _out_of_time)
        signal.alarm(int(time_limit))
    try:
        j.desktop.start()
        os.environ.update(j.desktop.environment())
        from . import tree
        tree.connect()
        tree.slowness = slowness
        JOURNEYS[name](j)
        for program in j.programs:
            program.check_alive()
        passed = True
    except JourneyFailure as e:
        print("journey %s FAILED: %s" % (name, e), file=sys.stderr)
        traceback.print_exc()
    except Exception:  # noqa: BLE001 - a harness error fails the journey too, with its trace
        print("journey %s FAILED with an error of the harness:" % name, file=sys.stderr)
        traceback.print_exc()
    finally:
        signal.alarm(0)
        if not passed and j.desktop.display:
            for path in j.save_evidence():
                print("journey: saved %s" % path, file=sys.stderr)
        for program in j.programs:
            try:
                program.stop()
            except JourneyFailure:
                pass
        for cleanup in j.cleanups:
            cleanup()
        j.desktop.stop()
        shutil.rmtree(j.desktop.fbdir, ignore_errors=True)  # the screen's file; screen.png keeps it
        if passed:
            j.world.remove()
        else:
            print("journey: its files are kept in %s" % j.world.root, file=sys.stderr)
    print("journey %s %s in %.1f s" % (name, "passed" if passed else "FAILED", time.monotonic() - started))
    return 0 if passed else 1
