#include "map/label_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "core/constants.h"

namespace velmoro::map {

namespace {

constexpr double PLACE_CELL_PX = 32;  // cells of the index of taken boxes
// Cells across the picture where paths are marked, about a size unit each: coarser cells would
// cost labels that have room between close paths.
constexpr double PATH_CELLS_PER_SIDE = 1000;

// A place and the eight around it, as steps of a box's size: the corners before the sides.
constexpr std::array<std::array<int, 2>, 9> AROUND{
    {{0, 0}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}, {1, 0}, {-1, 0}, {0, -1}, {0, 1}}};

// Where a point's label is tried, as points on a square around it: the box stands off the point
// by the reach along each step, and slides along the side with it.
constexpr std::array<std::array<double, 2>, 16> ROUND_THE_SQUARE{{{1, -1},
                                                                  {1, -0.5},
                                                                  {1, 0},
                                                                  {1, 0.5},
                                                                  {1, 1},
                                                                  {0.5, 1},
                                                                  {0, 1},
                                                                  {-0.5, 1},
                                                                  {-1, 1},
                                                                  {-1, 0.5},
                                                                  {-1, 0},
                                                                  {-1, -0.5},
                                                                  {-1, -1},
                                                                  {-0.5, -1},
                                                                  {0, -1},
                                                                  {0.5, -1}}};

// How far out a point's label is tried, in steps of the gap between mark and label.
constexpr std::array<double, 5> REACHES{1, 2.5, 4.5, 8, 13};

// A label farther than this from its point, in steps of the gap, is tied to it by a line.
constexpr double LEADER_REACH = 2;

// A label that may stand back along its own path is tried every this many size units back.
constexpr double SLIDE_STEP = 20;

// A leader line is checked from this many mark radii out: clear of the mark's own square.
constexpr double LEADER_CHECK_FROM = 1.5;

// Clearance is scored in steps of this many size units, up to CLEARANCE_LEVELS steps beyond the
// least a label must keep.
constexpr double CLEARANCE_STEP = 2;
constexpr int CLEARANCE_LEVELS = 2;

// What a place is worth: a step of clearance, facing away from the label's own path (the
// cosine of the angle), and a reach farther out (a cost).
constexpr double CLEARANCE_WEIGHT = 1;
constexpr double AWAY_WEIGHT = 1;
constexpr double REACH_WEIGHT = 2;

// How far a cell's name is moved off its place, in steps of its box's size.
constexpr std::array<double, 2> CELL_NAME_STEPS{0.6, 1.2};

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

/// Whether a line crosses or touches a box, by clipping the line to it.
bool lineMeetsBox(const QLineF& line, const QRectF& box) {
    double enter = 0;
    double leave = 1;
    const double dx = line.dx();
    const double dy = line.dy();
    const std::array<std::array<double, 2>, 4> sides{{{-dx, line.x1() - box.left()},
                                                      {dx, box.right() - line.x1()},
                                                      {-dy, line.y1() - box.top()},
                                                      {dy, box.bottom() - line.y1()}}};
    for (const auto& [towards, room] : sides) {
        if (towards == 0) {
            if (room < 0) {
                return false;
            }
        } else if (towards < 0) {
            enter = std::max(enter, room / towards);
        } else {
            leave = std::min(leave, room / towards);
        }
    }
    return enter <= leave;
}

/// Where the scene's paths run, as a coarse picture of the cells they pass through, summed so
/// that whether a box meets a path is four look-ups, however many paths there are. Only the
/// rectangle of cells the paths reach is kept: a few paths from the centre cross a small part of
/// the picture, and the whole of it would be megabytes to clear and sum.
class PathSpace {
public:
    explicit PathSpace(const LabelScene& scene)
        : cellPx_(std::max(1.0, scene.pictureSize / PATH_CELLS_PER_SIDE)),
          side_(static_cast<int>(std::ceil(scene.pictureSize / cellPx_)) + 1) {
        if (scene.paths.empty()) {
            return;
        }
        // The cells of the lines' ends, and one more each way for the steps' rounding.
        const auto cellOf = [&](double at, double spare) {
            return static_cast<int>(std::clamp(std::floor(at / cellPx_) + spare, 0.0, side_ - 1.0));
        };
        int bottom = 0;
        int right = 0;
        top_ = side_ - 1;
        left_ = side_ - 1;
        for (const QLineF& line : scene.paths) {
            top_ = std::min(top_, cellOf(std::min(line.y1(), line.y2()), -1));
            bottom = std::max(bottom, cellOf(std::max(line.y1(), line.y2()), 1));
            left_ = std::min(left_, cellOf(std::min(line.x1(), line.x2()), -1));
            right = std::max(right, cellOf(std::max(line.x1(), line.x2()), 1));
        }
        rows_ = std::max(0, bottom - top_ + 1);
        columns_ = std::max(0, right - left_ + 1);
        sums_.assign(static_cast<std::size_t>(rows_ + 1) * (columns_ + 1), 0);
        // The cells crossed are marked 1 where their sums go, and summed there in place.
        for (const QLineF& line : scene.paths) {
            // Half-cell steps find every cell the line runs through for more than half a cell;
            // the boxes asked about are grown by more than that.
            const int steps = static_cast<int>(std::ceil(line.length() / (cellPx_ / 2))) + 1;
            const double x = line.x1() / cellPx_;
            const double y = line.y1() / cellPx_;
            const double dx = line.dx() / cellPx_ / steps;
            const double dy = line.dy() / cellPx_ / steps;
            for (int step = 0; step <= steps; ++step) {
                const double column = std::floor(x + dx * step) - left_;
                const double row = std::floor(y + dy * step) - top_;
                if (column >= 0 && column < columns_ && row >= 0 && row < rows_) {
                    sums_[index(static_cast<int>(row) + 1, static_cast<int>(column) + 1)] = 1;
                }
            }
        }
        for (int row = 0; row < rows_; ++row) {
            for (int column = 0; column < columns_; ++column) {
                sums_[index(row + 1, column + 1)] += sums_[index(row, column + 1)] +
                                                     sums_[index(row + 1, column)] -
                                                     sums_[index(row, column)];
            }
        }
    }

    /// Whether a path runs through the cells a box covers.
    bool meets(const QRectF& box) const {
        if (sums_.empty()) {
            return false;
        }
        // The box's cells within the rectangle kept, counted from its corner: no path runs
        // outside it.
        const auto cell = [&](double at, int first) {
            return std::clamp(static_cast<int>(std::floor(at / cellPx_)), 0, side_ - 1) - first;
        };
        const int top = std::max(0, cell(box.top(), top_));
        const int bottom = std::min(rows_ - 1, cell(box.bottom(), top_));
        const int left = std::max(0, cell(box.left(), left_));
        const int right = std::min(columns_ - 1, cell(box.right(), left_));
        if (top > bottom || left > right) {
            return false;
        }
        return sums_[index(bottom + 1, right + 1)] - sums_[index(top, right + 1)] -
                   sums_[index(bottom + 1, left)] + sums_[index(top, left)] >
               0;
    }

    /// Whether a path runs through the cells along a line.
    bool meets(const QLineF& line) const {
        const int steps = static_cast<int>(std::ceil(line.length() / (cellPx_ / 2))) + 1;
        for (int step = 0; step <= steps; ++step) {
            const QPointF at = line.pointAt(static_cast<double>(step) / steps);
            if (meets(QRectF(at, at))) {
                return true;
            }
        }
        return false;
    }

private:
    std::size_t index(int row, int column) const {
        return static_cast<std::size_t>(row) * (columns_ + 1) + column;
    }

    double cellPx_;
    int side_;
    int top_ = 0;  ///< the rectangle of cells kept: its first row and column, and its size
    int left_ = 0;
    int rows_ = 0;
    int columns_ = 0;
    std::vector<int> sums_;
};

/// The boxes texts and points already take, and the leader lines drawn, and whether a new box
/// is free: inside the disc, clear of the rim's stroke, and over nothing taken. Boxes are
/// indexed by the cells of a coarse grid they cover, so that a log of thousands of targets is
/// laid out quickly.
class TakenSpace {
public:
    explicit TakenSpace(const LabelScene& scene)
        : centre_(scene.discCentre),
          freeRadius_(scene.freeRadius),
          cellsPerSide_(
              std::max(1, static_cast<int>(std::ceil(scene.pictureSize / PLACE_CELL_PX)))),
          cells_(static_cast<std::size_t>(cellsPerSide_) * cellsPerSide_) {}

    bool insideDisc(const QRectF& box) const {
        for (const QPointF& corner :
             {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
            if (distance(corner, centre_) > freeRadius_) {
                return false;
            }
        }
        return true;
    }

    bool isFree(const QRectF& box) const { return insideDisc(box) && isClear(box); }

    /// Whether a box lies over no taken box and no leader line.
    bool isClear(const QRectF& box) const {
        bool free = true;
        forCells(box, [&](Cell& cell) {
            for (const QRectF& taken : cell.boxes) {
                free = free && !taken.intersects(box);
            }
            for (const QLineF& leader : cell.leaders) {
                free = free && !lineMeetsBox(leader, box);
            }
        });
        return free;
    }

    /// Whether a line crosses no taken box.
    bool isClear(const QLineF& line) const {
        bool free = true;
        forCells(QRectF(line.p1(), line.p2()).normalized(), [&](Cell& cell) {
            for (const QRectF& taken : cell.boxes) {
                free = free && !lineMeetsBox(line, taken);
            }
        });
        return free;
    }

    void take(const QRectF& box) {
        forCells(box, [&](Cell& cell) { cell.boxes.push_back(box); });
    }

    void take(const QLineF& leader) {
        forCells(QRectF(leader.p1(), leader.p2()).normalized(),
                 [&](Cell& cell) { cell.leaders.push_back(leader); });
    }

private:
    struct Cell {
        std::vector<QRectF> boxes;
        std::vector<QLineF> leaders;
    };

    template <typename Visit>
    void forCells(const QRectF& box, Visit visit) const {
        const auto cell = [&](double at) {
            return std::clamp(static_cast<int>(std::floor(at / PLACE_CELL_PX)), 0,
                              cellsPerSide_ - 1);
        };
        for (int row = cell(box.top()); row <= cell(box.bottom()); ++row) {
            for (int column = cell(box.left()); column <= cell(box.right()); ++column) {
                visit(cells_[static_cast<std::size_t>(row) * cellsPerSide_ + column]);
            }
        }
    }

    QPointF centre_;
    double freeRadius_;
    int cellsPerSide_;
    mutable std::vector<Cell> cells_;
};

/// Whether a box on the picture lies wholly within a cell of the Earth, by the places of its
/// corners.
bool boxWithinCell(const LabelScene& scene, const QRectF& box, const CellName& name) {
    for (const QPointF& corner :
         {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        const GridPosition at = scene.positionAt(corner);
        const double east =
            std::remainder(at.longitude - name.west - name.width / 2, FULL_TURN_DEG) +
            name.width / 2;
        if (at.latitude < name.south || at.latitude > name.south + name.height || east < 0 ||
            east > name.width) {
            return false;
        }
    }
    return true;
}

/// The point on a box nearest a point outside it.
QPointF nearestOnBox(const QRectF& box, QPointF point) {
    return {std::clamp(point.x(), box.left(), box.right()),
            std::clamp(point.y(), box.top(), box.bottom())};
}

/// A point's label at the best free place around its point, and the line tying it to its point
/// where it stands off; or none.
std::optional<std::pair<QRectF, std::optional<QLineF>>> placeBeside(const LabelScene& scene,
                                                                    const PointLabel& label,
                                                                    const PathSpace& paths,
                                                                    TakenSpace& space) {
    const QPointF at = label.point;
    const QSizeF size = label.size;
    const double unit = scene.unit;
    // Away from its own path; a point with none, as the home itself, looks up and right.
    QPointF away = at - label.pathFrom;
    const double awayLength = std::hypot(away.x(), away.y());
    away = awayLength > 0 ? away / awayLength : QPointF(1, -1) / std::numbers::sqrt2;
    const double leastFromPath = scene.pathClearance * unit;
    const double markRadius = scene.markRadius * unit;
    const double leaderFrom = (scene.markRadius + scene.labelGap * LEADER_REACH) * unit;

    std::optional<QRectF> best;
    bool bestBesidePoint = true;
    double bestScore = 0;
    // Back along its own path the label stands beside the path, which ties it to its point.
    const int backSteps = static_cast<int>(std::floor(label.slideBack / SLIDE_STEP));
    // No place scores more than this less its reach: once one does as well, farther reaches are
    // not tried.
    const double bestPossible = CLEARANCE_WEIGHT * CLEARANCE_LEVELS + AWAY_WEIGHT;
    for (int back = 0; back <= backSteps; ++back) {
        const QPointF anchor = at - away * (back * SLIDE_STEP * unit);
        // Standing back, the label keeps to the nearest reach, beside its path with no leader.
        const std::size_t reaches = back == 0 ? REACHES.size() : 1;
        for (std::size_t reach = 0; reach < reaches; ++reach) {
            if (best &&
                bestPossible - REACH_WEIGHT * static_cast<double>(reach + back) <= bestScore) {
                break;
            }
            const double gap = (scene.markRadius + scene.labelGap * REACHES[reach]) * unit;
            for (const auto& [dx, dy] : ROUND_THE_SQUARE) {
                const QRectF box(anchor.x() + dx * gap + (dx - 1) * size.width() / 2,
                                 anchor.y() + dy * gap + (dy - 1) * size.height() / 2, size.width(),
                                 size.height());
                if (paths.meets(box.adjusted(-leastFromPath, -leastFromPath, leastFromPath,
                                             leastFromPath)) ||
                    !space.insideDisc(box) || !space.isClear(box)) {
                    continue;
                }
                // A leader crosses no text, and no path beyond the point's own mark.
                const QPointF nearest = nearestOnBox(box, anchor);
                const double off = distance(nearest, anchor);
                if (off > leaderFrom && back > 0) {
                    continue;
                }
                if (off > leaderFrom) {
                    const QLineF leader(
                        at + (nearest - at) * (LEADER_CHECK_FROM * markRadius / off), nearest);
                    if (!space.isClear(leader) || paths.meets(leader)) {
                        continue;
                    }
                }
                int level = 0;
                while (level < CLEARANCE_LEVELS) {
                    const double grow = (level + 1) * CLEARANCE_STEP * unit;
                    const QRectF grown = box.adjusted(-grow, -grow, grow, grow);
                    const double growFromPath = grow + leastFromPath;
                    if (!space.isClear(grown) ||
                        paths.meets(box.adjusted(-growFromPath, -growFromPath, growFromPath,
                                                 growFromPath))) {
                        break;
                    }
                    ++level;
                }
                const double facing = (dx * away.x() + dy * away.y()) / std::hypot(dx, dy);
                const double score = CLEARANCE_WEIGHT * level + AWAY_WEIGHT * facing -
                                     REACH_WEIGHT * static_cast<double>(reach + back);
                if (!best || score > bestScore) {
                    best = box;
                    bestBesidePoint = back == 0;
                    bestScore = score;
                }
            }
        }
    }
    if (!best) {
        return std::nullopt;
    }
    space.take(*best);
    const QPointF nearest = nearestOnBox(*best, at);
    const double off = distance(nearest, at);
    if (off <= leaderFrom || !bestBesidePoint) {
        return std::pair{*best, std::optional<QLineF>()};
    }
    // From the edge of the point's mark to the label.
    const QLineF leader(at + (nearest - at) * (scene.markRadius * unit / off), nearest);
    space.take(leader);
    return std::pair{*best, std::optional<QLineF>(leader)};
}

/// A cell's name at its place or, where that is taken, beside it; only where it fits inside the
/// cell.
std::optional<QRectF> placeInCell(const LabelScene& scene, const CellName& name,
                                  TakenSpace& space) {
    const QRectF& box = name.text.box;
    for (double step : CELL_NAME_STEPS) {
        for (const auto& [dx, dy] : AROUND) {
            const QRectF moved = box.translated(dx * step * box.width(), dy * step * box.height());
            if (space.isFree(moved) && boxWithinCell(scene, moved, name)) {
                space.take(moved);
                return moved;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

MapLabels placeLabels(const LabelScene& scene) {
    MapLabels labels;
    TakenSpace space(scene);
    const PathSpace paths(scene);
    for (const QRectF& box : scene.taken) {
        space.take(box);
    }
    for (const PlacedText& text : scene.fixed) {
        space.take(text.box);
        labels.rings.push_back(text);
    }
    for (const PointLabel& label : scene.points) {
        if (const auto placed = placeBeside(scene, label, paths, space)) {
            labels.targets.push_back({label.text, placed->first, label.font});
            if (placed->second) {
                labels.leaders.push_back(*placed->second);
            }
        } else {
            ++labels.targetsLeftOut;
        }
    }
    for (const CellName& name : scene.cells) {
        if (const std::optional<QRectF> box = placeInCell(scene, name, space)) {
            labels.grid.push_back({name.text.text, *box, name.text.font});
        }
    }
    return labels;
}

}  // namespace velmoro::map
