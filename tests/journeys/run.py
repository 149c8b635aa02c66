#!/usr/bin/env python3
"""Runs journeys: the real nubo on a private X server, driven by real input and observed through the
accessibility tree, files and the emulated printer's memory.

usage: run.py NAME [NAME …] --build BUILD_DIR [--out DIR] [--slowness F]
       run.py --all --build BUILD_DIR
       run.py --list
Each journey runs in a process of its own (the accessibility library keeps the bus it found first).
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_PYTHON = "/usr/bin/python3"


def journey_names():
    sys.path.insert(0, HERE)
    from journeylib.runner import JOURNEYS
    import cases  # noqa: F401 - registers them
    return list(JOURNEYS)


def use_system_python():
    """The accessibility bindings come with Debian's own Python: run under it when another one started us."""
    try:
        import gi  # noqa: F401
    except ImportError:
        if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and os.path.exists(SYSTEM_PYTHON):
            os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, os.path.abspath(__file__)] + sys.argv[1:])
        raise


def main():
    use_system_python()
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("names", nargs="*")
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build"))
    parser.add_argument("--out", help="folder for screenshots and logs (default BUILD/journeys/NAME)")
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--time-limit", type=float, default=0,
                        help="fail a journey that runs longer than this many seconds (0: no limit)")
    parser.add_argument("--slowness", type=float, default=float(os.environ.get("NUBO_JOURNEY_SLOWNESS", "1")),
                        help="stretch every wait by this factor (the sanitizer build is slower)")
    args = parser.parse_args()

    if args.list:
        print("\n".join(journey_names()))
        return 0
    names = journey_names() if args.all else args.names
    unknown = [n for n in names if n not in journey_names()]
    if unknown or not names:
        parser.error("unknown journeys: %s" % ", ".join(unknown) if unknown else "name a journey or --all")

    if len(names) > 1:
        failed = []
        for n in names:
            cmd = [sys.executable, os.path.abspath(__file__), n, "--build", args.build,
                   "--slowness", str(args.slowness)]
            if subprocess.run(cmd).returncode != 0:
                failed.append(n)
        print("journeys failed: %s" % (", ".join(failed) or "none"))
        return 1 if failed else 0

    name = names[0]
    build = os.path.abspath(args.build)
    out = os.path.abspath(args.out or os.path.join(build, "journeys", name))
    sys.path.insert(0, HERE)
    from journeylib.runner import run
    import cases  # noqa: F401
    return run(name, build, out, args.slowness, args.time_limit)


if __name__ == "__main__":
    sys.exit(main())
