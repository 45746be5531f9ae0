#include "map/world_data.h"

#include <QResource>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace velmoro::map {

namespace {

/// Reads the varints and doubles of the world files, as data/make-world-data.py writes them.
/// Nearly every varint is one byte: the reading runs on bare pointers.
class Reader {
public:
    explicit Reader(const QByteArray& bytes)
        : at_(bytes.constData()), end_(bytes.constData() + bytes.size()) {}

    std::uint64_t varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const auto byte = static_cast<std::uint8_t>(next());
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        throw std::runtime_error("world data: a number runs too long");
    }

    std::int64_t zigzag() {
        const std::uint64_t value = varint();
        return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
    }

    double real() {
        double value = 0;
        char raw[sizeof value];
        for (char& byte : raw) {
            byte = next();
        }
        std::memcpy(&value, raw, sizeof value);
        return value;
    }

    char next() {
        if (at_ == end_) {
            throw std::runtime_error("world data: cut short");
        }
        return *at_++;
    }

private:
    const char* at_;
    const char* end_;
};

struct Transform {
    double scaleX, scaleY, translateX, translateY;
};

constexpr double HALF_TURN_DEG = 180;

/// The bounds of no point at all, for points to widen.
constexpr GeoBounds NO_BOUNDS{90, -90, HALF_TURN_DEG, -HALF_TURN_DEG, 0};

/// Widens a line's bounds by its point `i`, and by its edge from the point before.
void widen(GeoBounds& bounds, const GeoLine& line, std::size_t i) {
    const GridPosition& point = line[i];
    bounds.south = std::min(bounds.south, point.latitude);
    bounds.north = std::max(bounds.north, point.latitude);
    bounds.west = std::min(bounds.west, point.longitude);
    bounds.east = std::max(bounds.east, point.longitude);
    if (i > 0) {
        // On the sphere an edge is no longer than its steps in latitude and longitude together.
        const double across = std::fabs(point.longitude - line[i - 1].longitude);
        bounds.longestEdgeDeg =
            std::max(bounds.longestEdgeDeg, std::fabs(point.latitude - line[i - 1].latitude) +
                                                std::min(across, 2 * HALF_TURN_DEG - across));
    }
}

/// A line, and where asked for its bounds, taken point by point as they are read rather than in
/// a second pass over the whole world.
GeoLine readLine(Reader& reader, const Transform& transform, GeoBounds* bounds = nullptr) {
    GeoLine line(reader.varint());
    std::int64_t x = 0;
    std::int64_t y = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        x += reader.zigzag();
        y += reader.zigzag();
        line[i] = {static_cast<double>(y) * transform.scaleY + transform.translateY,
                   static_cast<double>(x) * transform.scaleX + transform.translateX};
        if (bounds != nullptr) {
            widen(*bounds, line, i);
        }
    }
    return line;
}

WorldData readWorld(const QString& resource) {
    // Straight from the resource, uncompressed once, with no copy read out of it.
    const QResource file(resource);
    if (!file.isValid()) {
        throw std::runtime_error("world data: not built in");
    }
    const QByteArray bytes = file.uncompressedData();
    Reader reader(bytes);
    for (char expected : {'V', 'M', 'W', '1'}) {
        if (reader.next() != expected) {
            throw std::runtime_error("world data: not a VMW1 file");
        }
    }
    Transform transform{};
    transform.scaleX = reader.real();
    transform.scaleY = reader.real();
    transform.translateX = reader.real();
    transform.translateY = reader.real();
    WorldData world;
    world.land.resize(reader.varint());
    for (auto& polygon : world.land) {
        polygon.resize(reader.varint());
        GeoBounds outline = NO_BOUNDS;
        for (std::size_t ring = 0; ring < polygon.size(); ++ring) {
            polygon[ring] = readLine(reader, transform, ring == 0 ? &outline : nullptr);
        }
        world.landBounds.push_back(outline);
    }
    world.borders.resize(reader.varint());
    for (GeoLine& border : world.borders) {
        GeoBounds bounds = NO_BOUNDS;
        border = readLine(reader, transform, &bounds);
        world.borderBounds.push_back(bounds);
    }
    return world;
}

}  // namespace

const WorldData& builtInWorld(WorldDetail detail) {
    if (detail == WorldDetail::Fine) {
        static const WorldData fine = readWorld(QStringLiteral(":/map/world-10m.bin"));
        return fine;
    }
    static const WorldData medium = readWorld(QStringLiteral(":/map/world-50m.bin"));
    return medium;
}

}  // namespace velmoro::map
