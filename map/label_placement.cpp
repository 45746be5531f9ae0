#include "map/label_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

#include "core/constants.h"

namespace velmoro::map {

namespace {

constexpr double PLACE_CELL_PX = 32;  // cells of the index of taken boxes

// A place and the eight around it, as steps of a box's size: the corners before the sides.
constexpr std::array<std::array<int, 2>, 9> AROUND{
    {{0, 0}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}, {1, 0}, {-1, 0}, {0, -1}, {0, 1}}};

// How far out a point's label is tried, in steps of the gap between mark and label.
constexpr std::array<double, 3> REACHES{1, 2.5, 4.5};

// How far a cell's name is moved off its place, in steps of its box's size.
constexpr std::array<double, 2> CELL_NAME_STEPS{0.6, 1.2};

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

/// The boxes texts and points already take, and whether a new box is free: inside the disc,
/// clear of the rim's stroke, and over nothing taken. Boxes are indexed by the cells of a coarse
/// grid they cover, so that a log of thousands of targets is laid out quickly.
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

    bool isFree(const QRectF& box) const {
        if (!insideDisc(box)) {
            return false;
        }
        bool free = true;
        forCells(box, [&](std::vector<QRectF>& cell) {
            for (const QRectF& taken : cell) {
                free = free && !taken.intersects(box);
            }
        });
        return free;
    }

    void take(const QRectF& box) {
        forCells(box, [&](std::vector<QRectF>& cell) { cell.push_back(box); });
    }

private:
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
    mutable std::vector<std::vector<QRectF>> cells_;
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

/// A point's label at the first free place around its point, or none.
std::optional<QRectF> placeBeside(const LabelScene& scene, const PointLabel& label,
                                  TakenSpace& space) {
    const QPointF at = label.point;
    const QSizeF size = label.size;
    for (double reach : REACHES) {
        const double gap = (scene.markRadius + scene.labelGap * reach) * scene.unit;
        for (const auto& [dx, dy] : std::span(AROUND).subspan(1)) {
            const QPointF corner(at.x() + dx * gap +
                                     (dx > 0   ? 0
                                      : dx < 0 ? -size.width()
                                               : -size.width() / 2),
                                 at.y() + dy * gap +
                                     (dy > 0   ? 0
                                      : dy < 0 ? -size.height()
                                               : -size.height() / 2));
            const QRectF box(corner, size);
            if (space.isFree(box)) {
                space.take(box);
                return box;
            }
        }
    }
    return std::nullopt;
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
    for (const QRectF& box : scene.taken) {
        space.take(box);
    }
    for (const PlacedText& text : scene.fixed) {
        space.take(text.box);
        labels.rings.push_back(text);
    }
    for (const PointLabel& label : scene.points) {
        if (const std::optional<QRectF> box = placeBeside(scene, label, space)) {
            labels.targets.push_back({label.text, *box, label.font});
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
