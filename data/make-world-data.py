#!/usr/bin/env python3
"""Converts Natural Earth's land and country borders, as the npm package world-atlas 2.0.2 gives
them (TopoJSON, 1:50 million), into data/world.bin, the compact file velmoro-map carries built in.

Run once, from the repository root:  python3 data/make-world-data.py PATH/TO/countries-50m.json
(the JSON comes from `npm pack world-atlas@2.0.2` and `tar xzf world-atlas-2.0.2.tgz`).

world.bin, all integers unsigned LEB128 varints, signed ones zigzag-encoded:
  "VMW1"; the TopoJSON transform as four little-endian doubles: scale x, scale y, translate x,
  translate y (degrees = quantized * scale + translate);
  land: polygon count, then per polygon its ring count (the first ring outer, the rest holes),
  per ring its point count and its points as deltas from the point before (the first from 0, 0);
  borders: line count, then per line its point count and its points as deltas.
Borders are the arcs two different countries share, as topojson.mesh(world, countries, a !== b).
"""
import json
import struct
import sys


def varint(value, out):
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return


def zigzag(value):
    return value * 2 if value >= 0 else -value * 2 - 1


def decoded_arcs(topology):
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x, y))
        arcs.append(points)
    return arcs


def stitched(arcs, indices):
    points = []
    for index in indices:
        arc = arcs[index] if index >= 0 else list(reversed(arcs[~index]))
        points.extend(arc if not points else arc[1:])
    return points


def write_line(points, out):
    varint(len(points), out)
    px = py = 0
    for x, y in points:
        varint(zigzag(x - px), out)
        varint(zigzag(y - py), out)
        px, py = x, y


def main(path):
    topology = json.load(open(path))
    arcs = decoded_arcs(topology)
    out = bytearray(b"VMW1")
    transform = topology["transform"]
    out += struct.pack("<4d", *transform["scale"], *transform["translate"])

    polygons = []
    for geometry in topology["objects"]["land"]["geometries"]:
        if geometry["type"] == "Polygon":
            polygons.append(geometry["arcs"])
        elif geometry["type"] == "MultiPolygon":
            polygons.extend(geometry["arcs"])
    varint(len(polygons), out)
    for rings in polygons:
        varint(len(rings), out)
        for ring in rings:
            write_line(stitched(arcs, ring), out)

    users = {}
    for number, geometry in enumerate(topology["objects"]["countries"]["geometries"]):
        shapes = geometry["arcs"] if geometry["type"] == "MultiPolygon" else [geometry["arcs"]]
        for rings in shapes:
            for ring in rings:
                for index in ring:
                    users.setdefault(index if index >= 0 else ~index, set()).add(number)
    borders = sorted(arc for arc, countries in users.items() if len(countries) > 1)
    varint(len(borders), out)
    for arc in borders:
        write_line(arcs[arc], out)

    open("data/world.bin", "wb").write(bytes(out))
    print(f"data/world.bin: {len(polygons)} land polygons, {len(borders)} border lines, "
          f"{len(out)} bytes")


if __name__ == "__main__":
    main(sys.argv[1])
