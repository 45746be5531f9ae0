// Placing texts among boxes and paths, on a disc of radius 400 around (500, 500), one logical
// pixel to the size unit, a mark's radius of 2.6 and a gap of 2.5: a label 5.1 pixels off its
// point at the nearest reach, and one more than 7.6 pixels off tied to it by a leader line.
// Every expected box is worked by hand.
#include "map/label_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace velmoro::map {
namespace {

LabelScene sceneWith(std::vector<QRectF> taken, std::vector<PointLabel> points) {
    LabelScene scene;
    scene.discCentre = {500, 500};
    scene.freeRadius = 400;
    scene.pictureSize = 1000;
    scene.unit = 1;
    scene.markRadius = 2.6;
    scene.labelGap = 2.5;
    scene.pathClearance = 1.5;
    scene.taken = std::move(taken);
    scene.points = std::move(points);
    // Ten pixels a degree, north up, 0 N 0 E at the centre: enough to tell a cell's inside.
    scene.positionAt = [](QPointF at) {
        return GridPosition{(500 - at.y()) / 10, (at.x() - 500) / 10};
    };
    return scene;
}

// A label with no path of its own, which looks up and right first.
PointLabel labelAt(QPointF point) {
    return {QStringLiteral("LABEL"), QFont(), QSizeF(40, 10), point, point};
}

void expectBox(const QRectF& box, const QRectF& expected) {
    EXPECT_NEAR(box.left(), expected.left(), 1e-9);
    EXPECT_NEAR(box.top(), expected.top(), 1e-9);
    EXPECT_NEAR(box.width(), expected.width(), 1e-9);
    EXPECT_NEAR(box.height(), expected.height(), 1e-9);
}

struct BesideCase {
    const char* name;
    QPointF point;
    std::vector<QRectF> taken;
    QRectF expected;
};

void PrintTo(const BesideCase& c, std::ostream* out) {
    *out << c.name;
}

class PointLabelPlace : public ::testing::TestWithParam<BesideCase> {};

TEST_P(PointLabelPlace, TakesTheFirstFreePlaceAroundItsPoint) {
    const MapLabels labels = placeLabels(sceneWith(GetParam().taken, {labelAt(GetParam().point)}));
    ASSERT_EQ(labels.targets.size(), 1u);
    EXPECT_EQ(labels.targetsLeftOut, 0);
    expectBox(labels.targets.front().box, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Places, PointLabelPlace,
    ::testing::Values(
        BesideCase{"UpperRightFirst", {500, 500}, {}, {505.1, 484.9, 40, 10}},
        // With the upper right taken, straight right keeps 2 pixels and more from
        // the box taken (up to 4 is scored) and faces the most up and right.
        BesideCase{
            "RightWhenUpperRightIsTaken", {500, 500}, {{510, 480, 10, 10}}, {505.1, 495, 40, 10}},
        // Right of the point and straight above it the box would reach past the
        // rim; up and a little left, its corner (887.45, 484.9) is 387.7 pixels
        // out, and that faces the most up and right of the places that fit.
        BesideCase{"UpAndLeftNearTheRightRim", {880, 500}, {}, {847.45, 484.9, 40, 10}},
        // Strips above, across and below the point take every place at the nearest
        // reach: the next reach, 8.85 pixels out.
        BesideCase{"FartherOutWhenTheNearestPlacesAreTaken",
                   {500, 500},
                   {{450, 493, 55, 1}, {510, 493, 40, 1}, {450, 499, 100, 2}, {450, 506, 100, 1}},
                   {508.85, 481.15, 40, 10}}),
    [](const ::testing::TestParamInfo<BesideCase>& info) { return std::string(info.param.name); });

TEST(PointLabelPlace, StandingOffItsPointIsTiedToItByALeaderLine) {
    // As FartherOutWhenTheNearestPlacesAreTaken: the box's corner (508.85, 491.15) is 12.5 pixels
    // from the point, and the line runs to it from the mark's edge, 2.6 pixels out.
    const MapLabels labels = placeLabels(
        sceneWith({{450, 493, 55, 1}, {510, 493, 40, 1}, {450, 499, 100, 2}, {450, 506, 100, 1}},
                  {labelAt({500, 500})}));
    ASSERT_EQ(labels.leaders.size(), 1u);
    const double step = 2.6 / std::sqrt(2.0);
    EXPECT_NEAR(labels.leaders.front().x1(), 500 + step, 1e-9);
    EXPECT_NEAR(labels.leaders.front().y1(), 500 - step, 1e-9);
    EXPECT_NEAR(labels.leaders.front().x2(), 508.85, 1e-9);
    EXPECT_NEAR(labels.leaders.front().y2(), 491.15, 1e-9);

    // At the nearest reach, 7.2 pixels off at a corner, none.
    EXPECT_TRUE(placeLabels(sceneWith({}, {labelAt({500, 500})})).leaders.empty());
}

TEST(PointLabelPlace, StandsAwayFromItsOwnPathAndOffEveryOther) {
    // Its own path comes in from the upper right: the label goes to the lower left.
    LabelScene own = sceneWith({}, {{QStringLiteral("LABEL"), QFont(), QSizeF(40, 10),
                                     QPointF(500, 500), QPointF(540, 460)}});
    own.paths.push_back(QLineF(540, 460, 500, 500));
    MapLabels labels = placeLabels(own);
    ASSERT_EQ(labels.targets.size(), 1u);
    expectBox(labels.targets.front().box, {454.9, 505.1, 40, 10});

    // Another path runs up from just above the point through every place above it and right:
    // of the places left, up and a little left faces most up and right.
    LabelScene crossed = sceneWith({}, {labelAt({500, 500})});
    crossed.paths.push_back(QLineF(520, 498, 520, 400));
    labels = placeLabels(crossed);
    ASSERT_EQ(labels.targets.size(), 1u);
    expectBox(labels.targets.front().box, {467.45, 484.9, 40, 10});

    // Paths across the disc every 8 pixels: no place for a box 10 pixels high.
    LabelScene caged = sceneWith({}, {labelAt({500, 500})});
    for (double y = 104; y < 900; y += 8) {
        caged.paths.push_back(QLineF(100, y, 900, y));
    }
    labels = placeLabels(caged);
    EXPECT_TRUE(labels.targets.empty());
    EXPECT_EQ(labels.targetsLeftOut, 1);
}

TEST(PointLabelPlace, WithNoFreePlaceIsLeftOutAndCounted) {
    const MapLabels labels =
        placeLabels(sceneWith({{400, 400, 200, 200}}, {labelAt({500, 500}), labelAt({300, 300})}));
    ASSERT_EQ(labels.targets.size(), 1u);
    EXPECT_EQ(labels.targetsLeftOut, 1);
    expectBox(labels.targets.front().box, {305.1, 284.9, 40, 10});
}

TEST(PointLabelPlace, KeepsClearOfFixedTexts) {
    LabelScene scene = sceneWith({}, {labelAt({500, 500})});
    scene.fixed.push_back({QStringLiteral("100 km"), QRectF(505, 480, 50, 12), QFont()});
    const MapLabels labels = placeLabels(scene);
    ASSERT_EQ(labels.rings.size(), 1u);
    expectBox(labels.rings.front().box, {505, 480, 50, 12});
    ASSERT_EQ(labels.targets.size(), 1u);
    // Right and half a step down is the place clear by 4 pixels facing most up and right.
    expectBox(labels.targets.front().box, {505.1, 500.05, 40, 10});
}

// A name 20 by 10 pixels centred in a cell 10 degrees square (100 pixels) around the centre.
CellName nameInCell(double widthDeg) {
    return {
        {QStringLiteral("JJ"), QRectF(490, 495, 20, 10), QFont()}, -5, -widthDeg / 2, 10, widthDeg};
}

TEST(CellNamePlace, StandsAtItsPlaceOrBesideItInsideItsCell) {
    LabelScene free = sceneWith({}, {});
    free.cells.push_back(nameInCell(10));
    MapLabels labels = placeLabels(free);
    ASSERT_EQ(labels.grid.size(), 1u);
    expectBox(labels.grid.front().box, {490, 495, 20, 10});

    // Its place taken, and every place 0.6 of its size off: 1.2 of its size up and right.
    LabelScene taken = sceneWith({{495, 495, 10, 10}}, {});
    taken.cells.push_back(nameInCell(10));
    labels = placeLabels(taken);
    ASSERT_EQ(labels.grid.size(), 1u);
    expectBox(labels.grid.front().box, {514, 483, 20, 10});
}

TEST(CellNamePlace, IsLeftOutWhereItDoesNotFitInItsCell) {
    LabelScene scene = sceneWith({}, {});
    scene.cells.push_back(nameInCell(1));  // ten pixels wide, the name twenty
    EXPECT_TRUE(placeLabels(scene).grid.empty());
}

}  // namespace
}  // namespace velmoro::map
