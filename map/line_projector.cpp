#include "map/line_projector.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/constants.h"

namespace velmoro::map {

namespace {

constexpr double LONGEST_STEP_PX = 2.5;  // projected edges longer than this follow the great circle
constexpr double SHORTEST_STEP_PX = 0.25;  // a point closer than this to the last one adds nothing
constexpr int DEEPEST_SPLIT = 12;          // halvings of one edge at most
constexpr double CLIP_MARGIN_PX = 4;       // beyond the rim: the widest line there still reaches it
constexpr double ANTIPODE_GAP_PX = 0.5;    // short of the whole world's rim, under the compass ring
constexpr double LONGEST_ARC_DEG = 90;     // arcs of the clip circle are drawn in pieces this long

/// The clip circle's radius, logical pixels: a little beyond the rim, and short of the antipode.
double clipRadiusOf(const MapGeometry& geometry, double pixelsPerRadian) {
    return std::min(geometry.radius() + CLIP_MARGIN_PX,
                    std::numbers::pi * pixelsPerRadian - ANTIPODE_GAP_PX);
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
      pixelsPerRadian_(geometry.projection().rimKm() / std::numbers::pi * geometry.scale()),
      inPixels_(geometry.projection().centre(), pixelsPerRadian_),
      clipRadius_(clipRadiusOf(geometry, pixelsPerRadian_)),
      clip_(inPixels_.centreVector(), clipRadius_ / pixelsPerRadian_) {}

QPointF LineProjector::toPicture(const UnitVector& point) const {
    const PlanePoint plane = inPixels_.forward(point);
    return geometry_.centre() + QPointF(plane.x, -plane.y);
}

bool LineProjector::mayShow(const GeoBounds& bounds, bool ring) const {
    return clip_.mayReach(bounds, ring);
}

template <typename Piece>
void LineProjector::cut(const UnitVector& a, double chordA, const UnitVector& b, double chordB,
                        Piece piece) const {
    CapPiece pieces[3];
    const int count = clip_.cut(a, chordA, b, chordB, pieces);
    for (int i = 0; i < count; ++i) {
        piece(pieces[i].from, pieces[i].to, pieces[i].inside);
    }
}

void LineProjector::follow(const UnitVector& a, QPointF pa, const UnitVector& b, QPointF pb,
                           Trace& trace, int depth) const {
    const UnitVector sum = a + b;
    const double sumLength = length(sum);
    if (distance(pa, pb) <= LONGEST_STEP_PX || depth == DEEPEST_SPLIT ||
        sumLength < DEGENERATE_LENGTH) {
        trace.lineTo(pb);
        return;
    }
    const UnitVector middle = (1 / sumLength) * sum;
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
    UnitVector last = unitVector(line.front());
    double lastChord = clip_.chordFromCentre(last);
    QPointF lastPicture;
    const auto piece = [&](const UnitVector& from, const UnitVector& to, bool inside) {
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
        const UnitVector next = unitVector(line[i % line.size()]);
        const double nextChord = clip_.chordFromCentre(next);
        cut(last, lastChord, next, nextChord, piece);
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
    const auto arc = [&](const UnitVector& from, double turn) {
        const double startDeg =
            std::atan2(dot(from, inPixels_.northVector()), dot(from, inPixels_.eastVector())) /
            RADIANS_PER_DEGREE;
        const double turnDeg = turn / RADIANS_PER_DEGREE;
        const int pieces =
            std::max(1, static_cast<int>(std::ceil(std::fabs(turnDeg) / LONGEST_ARC_DEG)));
        for (int i = 0; i < pieces; ++i) {
            trace.path().arcTo(clipCircle, startDeg + turnDeg * i / pieces, turnDeg / pieces);
        }
    };

    enum class State { NotYetWithin, Within, Beyond };
    double turn = 0;        // round the centre, all along the ring
    double turnBefore = 0;  // beyond the circle before the ring first comes within it
    double turnBeyond = 0;  // beyond the circle since the ring last left it
    UnitVector leftAt{};
    QPointF lastPicture;
    UnitVector last = unitVector(ring.front());
    double lastChord = clip_.chordFromCentre(last);
    State state = State::NotYetWithin;
    const bool startsWithin = lastChord < clip_.chord();
    if (startsWithin) {
        lastPicture = toPicture(last);
        trace.moveTo(lastPicture);
        state = State::Within;
    }
    const auto piece = [&](const UnitVector& from, const UnitVector& to, bool inside) {
        const double pieceTurn = clip_.turnRoundCentre(from, to);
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
        const UnitVector next = unitVector(ring[i % ring.size()]);
        const double nextChord = clip_.chordFromCentre(next);
        cut(last, lastChord, next, nextChord, piece);
        last = next;
        lastChord = nextChord;
    }
    const int winding = static_cast<int>(std::lround(turn / FULL_TURN));
    if (state == State::NotYetWithin) {
        // Wholly beyond: the ring either winds round the whole circle or leaves it alone.
        if (winding != 0) {
            trace.path().moveTo(geometry_.centre() + QPointF(clipRadius_, 0));
            arc(inPixels_.eastVector(), winding * FULL_TURN);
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
