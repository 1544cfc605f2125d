"""The probe's log (tests/probe/game_probe.cpp), read as it grows: one record a call the game made."""
from collections import Counter, namedtuple

Record = namedtuple("Record", "ns kind args")
MARKER = ["0.400", "0.800"]   # the pick marker's radii; the blast ring's grow


class ProbeLog:
    def __init__(self, path):
        self.path = path
        self.records = []
        self._counts = Counter()
        self._offset = 0
        self._partial = b""

    def refresh(self):
        """Every record written so far; only the new lines are read."""
        try:
            with open(self.path, "rb") as log:
                log.seek(self._offset)
                data = log.read()
        except FileNotFoundError:
            return self.records
        self._offset += len(data)
        *lines, self._partial = (self._partial + data).split(b"\n")
        for line in lines:
            ns, kind, *args = line.decode().split()
            self.records.append(Record(int(ns), kind, args))
            self._counts[kind] += 1
        return self.records

    def count(self, kind):
        self.refresh()
        return self._counts[kind]

    def since(self, ns, kind=None):
        return [r for r in self.refresh() if r.ns > ns and (kind is None or r.kind == kind)]

    def frames(self):
        return self.count("swap")

    def last(self, kind):
        return next((r for r in reversed(self.refresh()) if r.kind == kind), None)

    def markers_drawn(self):
        """Pick markers drawn so far: a new one starts when none was drawn for a second."""
        count, last = 0, None
        for record in self.refresh():
            if record.kind == "disk" and record.args[0] == MARKER[0]:
                count += last is None or record.ns - last > 1e9
                last = record.ns
        return count

    def marker_on_screen(self):
        """True when the frame the game presented last drew the pick marker."""
        shown = drawn = False
        for record in self.refresh():
            if record.kind == "swap":
                shown, drawn = drawn, False
            elif record.kind == "disk" and record.args == MARKER:
                drawn = True
        return shown

    def eye_positions_since(self, ns):
        return [tuple(float(a) for a in r.args) for r in self.since(ns, "eye")]
