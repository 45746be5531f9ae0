#include "map/line_projector.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/constants.h"

namespace velmoro::map {

namespace {

using Vector = LineProjector::Vector;

constexpr double LONGEST_STEP_PX = 2.5;    // projected edges longer than this follow the great circle
constexpr double SHORTEST_STEP_PX = 0.25;  // a point closer than this to the last one adds nothing
constexpr int DEEPEST_SPLIT = 12;          // halvings of one edge at most
constexpr double CLIP_MARGIN_PX = 4;       // beyond the rim: the widest line there still reaches it
constexpr double ANTIPODE_GAP_PX = 0.5;    // short of the whole world's rim, under the compass ring
constexpr double LONGEST_ARC_DEG = 90;     // arcs of the clip circle are drawn in pieces this long
constexpr double ARC_PER_CHORD = std::numbers::pi / 2;  // a great-circle arc over its chord, at most
constexpr double DEGENERATE = 1e-12;       // below this a direction is lost in rounding
constexpr double CAP_MARGIN = 1e-6;        // radians: rounding in the bounds' test, kept on the safe side

Vector operator+(const Vector& a, const Vector& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Vector operator-(const Vector& a, const Vector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector operator*(double factor, const Vector& v) {
    return {factor * v.x, factor * v.y, factor * v.z};
}

double dot(const Vector& a, const Vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector cross(const Vector& a, const Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double length(const Vector& v) {
    return std::sqrt(dot(v, v));
}

Vector unitVector(GridPosition position) {
    const double phi = position.latitude * RADIANS_PER_DEGREE;
    const double lambda = position.longitude * RADIANS_PER_DEGREE;
    return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

/// The angle between two unit vectors, radians: exact near 0 and near a half turn alike.
double angleBetween(const Vector& a, const Vector& b) {
    return std::atan2(length(cross(a, b)), dot(a, b));
}

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

}  // namespace

/// The figure being drawn: where its path stands, and a point held back because it lies too close
/// to the last one to matter, unless more follows.
class LineProjector::Trace {
public:
    Trace(QPainterPath& path, QPainterPath* outline) : path_(path), outline_(outline) {}

    void moveTo(QPointF point) {
        path_.moveTo(point);
        if (outline_ != nullptr) {
            outline_->moveTo(point);
        }
        last_ = point;
        held_.reset();
    }

    void lineTo(QPointF point) {
        if (distance(point, last_) < SHORTEST_STEP_PX) {
            held_ = point;
            return;
        }
        draw(point);
    }

    /// Draws the point held back, where the line stops or leaves the circle.
    void finish() {
        if (held_) {
            draw(*held_);
        }
    }

    /// Where a ring comes back into the circle after an arc: the outline takes up again there.
    void reenter(QPointF point) {
        path_.lineTo(point);
        if (outline_ != nullptr) {
            outline_->moveTo(point);
        }
        last_ = point;
        held_.reset();
    }

    QPainterPath& path() { return path_; }

private:
    void draw(QPointF point) {
        path_.lineTo(point);
        if (outline_ != nullptr) {
            outline_->lineTo(point);
        }
        last_ = point;
        held_.reset();
    }

    QPainterPath& path_;
    QPainterPath* outline_;
    QPointF last_;
    std::optional<QPointF> held_;
};

LineProjector::LineProjector(const MapGeometry& geometry)
    : geometry_(geometry),
      pixelsPerRadian_(geometry.projection().rimKm() / std::numbers::pi * geometry.scale()) {
    const GridPosition home = geometry.projection().centre();
    const double phi = home.latitude * RADIANS_PER_DEGREE;
    const double lambda = home.longitude * RADIANS_PER_DEGREE;
    centre_ = unitVector(home);
    east_ = {-std::sin(lambda), std::cos(lambda), 0};
    north_ = {-std::sin(phi) * std::cos(lambda), -std::sin(phi) * std::sin(lambda), std::cos(phi)};
    const double rim = std::numbers::pi * pixelsPerRadian_;
    clipRadius_ = std::min(geometry.radius() + CLIP_MARGIN_PX, rim - ANTIPODE_GAP_PX);
    clipAngle_ = clipRadius_ / pixelsPerRadian_;
    clipChord_ = 2 * std::sin(clipAngle_ / 2);
}

QPointF LineProjector::toPicture(const Vector& point) const {
    const double east = dot(point, east_);
    const double north = dot(point, north_);
    const double sine = std::hypot(east, north);
    if (sine == 0) {
        return geometry_.centre();
    }
    const double perUnit = std::atan2(sine, dot(point, centre_)) * pixelsPerRadian_ / sine;
    return geometry_.centre() + QPointF(east * perUnit, -north * perUnit);
}

double LineProjector::chordFromCentre(const Vector& point) const {
    return length(centre_ - point);
}

bool LineProjector::mayShow(const GeoBounds& bounds, bool ring) const {
    if (bounds.south > bounds.north) {
        return false;
    }
    Vector capCentre{};
    double capRadius = 0;
    if (bounds.east - bounds.west > 2 * QUARTER_TURN_DEG) {
        // Round a pole, or across the antimeridian: a cap around the pole on its side.
        if (bounds.north < 0) {
            capCentre = {0, 0, -1};
            capRadius = (QUARTER_TURN_DEG + bounds.north) * RADIANS_PER_DEGREE;
        } else if (bounds.south > 0) {
            capCentre = {0, 0, 1};
            capRadius = (QUARTER_TURN_DEG - bounds.south) * RADIANS_PER_DEGREE;
        } else {
            return true;
        }
    } else {
        // The farthest points of a box of latitudes and longitudes from its middle are corners.
        capCentre = unitVector({(bounds.south + bounds.north) / 2, (bounds.west + bounds.east) / 2});
        for (double latitude : {bounds.south, bounds.north}) {
            for (double longitude : {bounds.west, bounds.east}) {
                capRadius = std::max(capRadius,
                                     angleBetween(capCentre, unitVector({latitude, longitude})));
            }
        }
    }
    // Every point of an edge lies within half its length of one of its ends.
    capRadius += bounds.longestEdgeDeg / 2 * RADIANS_PER_DEGREE + CAP_MARGIN;
    const double fromCentre = angleBetween(centre_, capCentre);
    if (fromCentre - capRadius < clipAngle_) {
        return true;
    }
    return ring && std::numbers::pi - fromCentre <= capRadius;
}

double LineProjector::turnRoundCentre(const Vector& a, const Vector& b) const {
    // The angle between the two points seen from straight above the centre; a minor arc turns
    // less than half round, and the way its plane faces the centre gives the sense.
    return std::atan2(dot(centre_, cross(a, b)), dot(a, b) - dot(a, centre_) * dot(b, centre_));
}

template <typename Piece>
void LineProjector::split(const Vector& a, double chordA, const Vector& b, double chordB,
                          Piece piece) const {
    // A point of the arc is no nearer to the centre, nor farther, than an end by more than the
    // arc's length, measured as chords: most edges are settled without solving for crossings.
    const double reach = ARC_PER_CHORD * length(a - b);
    if (chordA + chordB - reach >= 2 * clipChord_) {
        piece(a, b, false);
        return;
    }
    if (chordA + chordB + reach < 2 * clipChord_) {
        piece(a, b, true);
        return;
    }
    Vector normal = cross(a, b);
    const double sine = length(normal);
    if (sine < DEGENERATE) {
        piece(a, b, chordA < clipChord_);  // a point: no crossing to find
        return;
    }
    normal = (1 / sine) * normal;
    Vector nearest = centre_ - dot(centre_, normal) * normal;
    const double cosNearest = length(nearest);
    if (cosNearest < DEGENERATE) {
        piece(a, b, chordA < clipChord_);  // all a quarter turn from the centre: no crossing
        return;
    }
    // The great circle as cos(t) nearest + sin(t) side, where nearest is its point nearest the
    // centre; its distance from the centre d(t) has cos d = cos(t) cosNearest.
    nearest = (1 / cosNearest) * nearest;
    const Vector side = cross(normal, nearest);
    const double start = std::atan2(dot(a, side), dot(a, nearest));
    const double span = std::atan2(sine, dot(a, b));
    double cuts[2];
    int count = 0;
    const double ratio = std::cos(clipAngle_) / cosNearest;
    if (ratio > -1 && ratio < 1) {
        const double across = std::acos(ratio);
        for (double at : {across, -across}) {
            double along = std::remainder(at - start, FULL_TURN);
            if (along < 0) {
                along += FULL_TURN;
            }
            if (along > 0 && along < span) {
                cuts[count++] = along;
            }
        }
    }
    if (count == 2 && cuts[0] > cuts[1]) {
        std::swap(cuts[0], cuts[1]);
    }
    Vector from = a;
    for (int i = 0; i <= count; ++i) {
        const Vector to = i < count ? std::cos(start + cuts[i]) * nearest +
                                          std::sin(start + cuts[i]) * side
                                    : b;
        const Vector middle = from + to;
        piece(from, to, chordFromCentre((1 / length(middle)) * middle) < clipChord_);
        from = to;
    }
}

void LineProjector::follow(const Vector& a, QPointF pa, const Vector& b, QPointF pb, Trace& trace,
                           int depth) const {
    const Vector sum = a + b;
    const double sumLength = length(sum);
    if (distance(pa, pb) <= LONGEST_STEP_PX || depth == DEEPEST_SPLIT || sumLength < DEGENERATE) {
        trace.lineTo(pb);
        return;
    }
    const Vector middle = (1 / sumLength) * sum;
    const QPointF pm = toPicture(middle);
    follow(a, pa, middle, pm, trace, depth + 1);
    follow(middle, pm, b, pb, trace, depth + 1);
}

void LineProjector::project(const GeoLine& line, QPainterPath& path, bool closed) const {
    if (line.size() < 2) {
        return;
    }
    Trace trace(path, nullptr);
    bool within = false;
    Vector last = unitVector(line.front());
    double lastChord = chordFromCentre(last);
    QPointF lastPicture;
    const auto piece = [&](const Vector& from, const Vector& to, bool inside) {
        if (!inside) {
            if (within) {
                trace.finish();
            }
            within = false;
            return;
        }
        if (!within) {
            lastPicture = toPicture(from);
            trace.moveTo(lastPicture);
            within = true;
        }
        const QPointF end = toPicture(to);
        follow(from, lastPicture, to, end, trace, 0);
        lastPicture = end;
    };
    const std::size_t edges = closed ? line.size() : line.size() - 1;
    for (std::size_t i = 1; i <= edges; ++i) {
        const Vector next = unitVector(line[i % line.size()]);
        const double nextChord = chordFromCentre(next);
        split(last, lastChord, next, nextChord, piece);
        last = next;
        lastChord = nextChord;
    }
    trace.finish();
}

int LineProjector::projectRing(const GeoLine& ring, QPainterPath& area,
                               QPainterPath* outline) const {
    if (ring.size() < 2) {
        return 0;
    }
    Trace trace(area, outline);
    const QRectF clipCircle(geometry_.centre() - QPointF(clipRadius_, clipRadius_),
                            QSizeF(2 * clipRadius_, 2 * clipRadius_));
    // Along the clip circle from where the ring left it, as far round as the ring went beyond.
    const auto arc = [&](const Vector& from, double turn) {
        const double startDeg =
            std::atan2(dot(from, north_), dot(from, east_)) / RADIANS_PER_DEGREE;
        const double turnDeg = turn / RADIANS_PER_DEGREE;
        const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(turnDeg) /
                                                                  LONGEST_ARC_DEG)));
        for (int i = 0; i < pieces; ++i) {
            trace.path().arcTo(clipCircle, startDeg + turnDeg * i / pieces, turnDeg / pieces);
        }
    };

    enum class State { NotYetWithin, Within, Beyond };
    double turn = 0;          // round the centre, all along the ring
    double turnBefore = 0;    // beyond the circle before the ring first comes within it
    double turnBeyond = 0;    // beyond the circle since the ring last left it
    Vector leftAt{};
    QPointF lastPicture;
    Vector last = unitVector(ring.front());
    double lastChord = chordFromCentre(last);
    State state = State::NotYetWithin;
    const bool startsWithin = lastChord < clipChord_;
    if (startsWithin) {
        lastPicture = toPicture(last);
        trace.moveTo(lastPicture);
        state = State::Within;
    }
    const auto piece = [&](const Vector& from, const Vector& to, bool inside) {
        const double pieceTurn = turnRoundCentre(from, to);
        turn += pieceTurn;
        if (!inside) {
            if (state == State::Within) {
                trace.finish();
                leftAt = from;
                turnBeyond = 0;
                state = State::Beyond;
            }
            (state == State::NotYetWithin ? turnBefore : turnBeyond) += pieceTurn;
            return;
        }
        if (state != State::Within) {
            lastPicture = toPicture(from);
            if (state == State::NotYetWithin) {
                trace.moveTo(lastPicture);
            } else {
                arc(leftAt, turnBeyond);
                trace.reenter(lastPicture);
            }
            state = State::Within;
        }
        const QPointF end = toPicture(to);
        follow(from, lastPicture, to, end, trace, 0);
        lastPicture = end;
    };
    const bool closedAlready = ring.front().latitude == ring.back().latitude &&
                               ring.front().longitude == ring.back().longitude;
    const std::size_t edges = closedAlready ? ring.size() - 1 : ring.size();
    for (std::size_t i = 1; i <= edges; ++i) {
        const Vector next = unitVector(ring[i % ring.size()]);
        const double nextChord = chordFromCentre(next);
        split(last, lastChord, next, nextChord, piece);
        last = next;
        lastChord = nextChord;
    }
    const int winding = static_cast<int>(std::lround(turn / FULL_TURN));
    if (state == State::NotYetWithin) {
        // Wholly beyond: the ring either winds round the whole circle or leaves it alone.
        if (winding != 0) {
            trace.path().moveTo(geometry_.centre() + QPointF(clipRadius_, 0));
            arc(east_, winding * FULL_TURN);
            trace.path().closeSubpath();
        }
        return winding;
    }
    if (state == State::Beyond) {
        arc(leftAt, turnBeyond + turnBefore);
    } else {
        trace.finish();
    }
    trace.path().closeSubpath();
    return winding;
}

void LineProjector::addWholeDisk(QPainterPath& area) const {
    const double cover = std::max(clipRadius_, geometry_.radius()) + 1;
    area.addEllipse(geometry_.centre(), cover, cover);
}

}  // namespace velmoro::map
