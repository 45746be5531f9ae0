#!/usr/bin/env python3
"""Converts Natural Earth's land and country borders, as the npm package world-atlas 2.0.2 gives
them (TopoJSON), into the compact files velmoro-map carries built in:
  data/world-50m.bin  from countries-50m.json (its land and its borders), 1:50 million;
  data/world-10m.bin  from land-10m.json (land) and countries-10m.json (borders), 1:10 million.

Run once, from the repository root:  python3 data/make-world-data.py PATH/TO/package
(the folder comes from `npm pack world-atlas@2.0.2` and `tar xzf world-atlas-2.0.2.tgz`).

Each file, all integers unsigned LEB128 varints, signed ones zigzag-encoded:
  "VMW1"; the TopoJSON transform as four little-endian doubles: scale x, scale y, translate x,
  translate y (degrees = quantized * scale + translate);
  land: polygon count, then per polygon its ring count (the first ring outer, the rest holes),
  per ring its point count and its points as deltas from the point before (the first from 0, 0);
  borders: line count, then per line its point count and its points as deltas.
Rings are great-circle polygons on the sphere with the land on their right: an outline runs
clockwise around its land as seen from above, a hole anticlockwise around its water, and the side
so enclosed is the smaller one. Outlines may run around a pole (Antarctica) or cross the
antimeridian. Borders are the arcs two different countries share, as
topojson.mesh(world, countries, a !== b).
"""
import json
import math
import os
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


def area_on_right(points, transform):
    """The area, in steradians, of the side of a closed ring to its right, from the integral of
    sin(latitude) over longitude along the ring: negative for the side to the left, and a ring
    that runs around a pole adds that pole's cap."""
    (scale_x, scale_y), (translate_x, translate_y) = transform["scale"], transform["translate"]
    degrees = [(x * scale_x + translate_x, y * scale_y + translate_y) for x, y in points]
    integral = 0.0
    turns = 0.0
    for (lon1, lat1), (lon2, lat2) in zip(degrees, degrees[1:]):
        step = math.remainder(lon2 - lon1, 360)
        turns += step
        integral += math.radians(step) * (math.sin(math.radians(lat1)) +
                                          math.sin(math.radians(lat2))) / 2
    return (integral + 2 * math.pi * abs(round(turns / 360))) % (4 * math.pi)


def oriented(points, transform, outline):
    """The ring with the land on its right and the smaller side enclosed."""
    right = area_on_right(points, transform)
    encloses_right = right < 2 * math.pi
    return points if encloses_right == outline else list(reversed(points))


def write_line(points, out):
    varint(len(points), out)
    px = py = 0
    for x, y in points:
        varint(zigzag(x - px), out)
        varint(zigzag(y - py), out)
        px, py = x, y


def land_polygons(topology):
    polygons = []
    for geometry in topology["objects"]["land"]["geometries"]:
        if geometry["type"] == "Polygon":
            polygons.append(geometry["arcs"])
        elif geometry["type"] == "MultiPolygon":
            polygons.extend(geometry["arcs"])
    return polygons


def shared_borders(topology):
    users = {}
    for number, geometry in enumerate(topology["objects"]["countries"]["geometries"]):
        shapes = geometry["arcs"] if geometry["type"] == "MultiPolygon" else [geometry["arcs"]]
        for rings in shapes:
            for ring in rings:
                for index in ring:
                    users.setdefault(index if index >= 0 else ~index, set()).add(number)
    return sorted(arc for arc, countries in users.items() if len(countries) > 1)


def convert(land_topology, countries_topology, target):
    if land_topology["transform"] != countries_topology["transform"]:
        sys.exit(f"{target}: land and countries are quantized differently")
    transform = land_topology["transform"]
    out = bytearray(b"VMW1")
    out += struct.pack("<4d", *transform["scale"], *transform["translate"])

    land_arcs = decoded_arcs(land_topology)
    polygons = land_polygons(land_topology)
    turned = 0
    varint(len(polygons), out)
    for rings in polygons:
        varint(len(rings), out)
        for number, ring in enumerate(rings):
            points = stitched(land_arcs, ring)
            kept = oriented(points, transform, outline=number == 0)
            turned += kept is not points
            write_line(kept, out)

    border_arcs = decoded_arcs(countries_topology)
    borders = shared_borders(countries_topology)
    varint(len(borders), out)
    for arc in borders:
        write_line(border_arcs[arc], out)

    with open(target, "wb") as file:
        file.write(bytes(out))
    print(f"{target}: {len(polygons)} land polygons ({turned} rings turned round), "
          f"{len(borders)} border lines, {len(out)} bytes")


def main(folder):
    def load(name):
        with open(os.path.join(folder, name)) as file:
            return json.load(file)

    countries50 = load("countries-50m.json")
    convert(countries50, countries50, "data/world-50m.bin")
    convert(load("land-10m.json"), load("countries-10m.json"), "data/world-10m.bin")


if __name__ == "__main__":
    main(sys.argv[1])
