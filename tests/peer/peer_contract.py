"""What every test peer shares: the options --portfile, --transcript and --limit, the port file,
the JSON-lines transcript and the hard time limit. See README.md."""

import json
import os
import stat
import threading
import time

# Exit status of a peer that ran into its time limit.
LIMIT_EXIT = 3


def add_arguments(parser, limit=60.0):
    """The contract's options on the peer's own argument parser."""
    parser.add_argument("--portfile", required=True,
                        help="file (or pipe) the listening port is written to, one line")
    parser.add_argument("--transcript", help="file the JSON-lines transcript is appended to")
    parser.add_argument("--limit", type=float, default=limit,
                        help="hard time limit in seconds (default %(default)s)")


class Transcript:
    """One JSON object a line; every line is flushed at once, so a test reads what happened so
    far. Lines with "dir": "in" are what the peer received, "dir": "out" what it sent, and lines
    with "event" something that happened. With `stamp` every line ends with "t", the seconds of
    the system's monotonic clock when it was written, which a benchmark reads against its own."""

    def __init__(self, path, stamp=False):
        self.lock = threading.Lock()
        self.file = open(path, "a", encoding="ascii") if path else None
        self.stamp = stamp

    def write(self, **entry):
        if not self.file:
            return
        if self.stamp:
            entry["t"] = time.monotonic()
        line = json.dumps(entry) + "\n"  # ASCII only: other characters escaped
        with self.lock:
            self.file.write(line)
            self.file.flush()

    def received(self, **entry):
        self.write(dir="in", **entry)

    def sent(self, **entry):
        self.write(dir="out", **entry)

    def event(self, name, **values):
        self.write(event=name, **values)


def publish_port(path, port):
    """Writes the port. A regular file is replaced whole, so a reader never sees half of it;
    a pipe (the launcher's) is written directly."""
    text = "%d\n" % port
    try:
        regular = stat.S_ISREG(os.stat(path).st_mode)
    except FileNotFoundError:
        regular = True
    if not regular:
        with open(path, "w", encoding="ascii") as f:
            f.write(text)
        return
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="ascii") as f:
        f.write(text)
    os.replace(tmp, path)


def start_limit(seconds, transcript):
    """The hard stop: whatever the test does, the peer ends after `seconds`."""
    def stop():
        transcript.event("limit", seconds=seconds)
        os._exit(LIMIT_EXIT)

    timer = threading.Timer(seconds, stop)
    timer.daemon = True
    timer.start()
