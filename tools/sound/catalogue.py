"""The register of everything that the generator writes."""

from collections import namedtuple

Entry = namedtuple("Entry", "name make level loop folder")
ENTRIES = []


def add(name, level, make, takes=1, loop=False, folder="sounds"):
    """Register make() under a name, or as name_1.. for several takes. Level: its loudest 200 ms, in dBFS RMS."""
    for take in range(1, takes + 1):
        ENTRIES.append(Entry(f"{name}_{take}" if takes > 1 else name, make, level, loop, folder))


def sound(level, **options):
    """A decorator that registers a function under its own name."""
    def register(make):
        add(make.__name__, level, make, **options)
        return make
    return register
