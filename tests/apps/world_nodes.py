"""The objects of the stand-in's world file, for the run scripts' checks."""


def walk(node):
    """Yields every object under `node` (itself first), depth first in the file's order."""
    if isinstance(node, dict):
        yield node
        for item in node.values():
            yield from walk(item)
    elif isinstance(node, list):
        for item in node:
            yield from walk(item)
