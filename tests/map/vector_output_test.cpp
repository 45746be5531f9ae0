// The SVG map, rendered by another program, against the PNG map pixel by pixel: the same clip to
// the rim, the same dash patterns and line weights. Texts are rasterized by each renderer its own
// way, so the comparison allows a small share of pixels to differ.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/locator.h"
#include "geo/grid.h"
#include "map/beam_map.h"
#include "tests/support/case_name.h"

namespace velmoro::map {
namespace {

constexpr int SIZE = 800;
// Both pictures are blurred over 3 x 3 pixels, which evens out where each renderer puts a text's
// or a dot's edge; a pixel then differs where a channel of it differs by more than this.
constexpr int CHANNEL_TOLERANCE = 40;
// And no more than this share of the picture's pixels may differ: 0.06 to 0.12 % do; the SVG
// that kept no clip and drew the grid solid made 0.2 to 0.7 %.
constexpr double DIFFERING_SHARE = 0.002;

/// A picture blurred by the mean of each pixel's 3 x 3 neighbourhood, channel by channel.
QImage blurred(const QImage& image) {
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    QImage result(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            int red = 0;
            int green = 0;
            int blue = 0;
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= source.width() || sy >= source.height()) {
                        continue;
                    }
                    const QRgb pixel = source.pixel(sx, sy);
                    red += qRed(pixel);
                    green += qGreen(pixel);
                    blue += qBlue(pixel);
                    ++count;
                }
            }
            result.setPixel(x, y, qRgb(red / count, green / count, blue / count));
        }
    }
    return result;
}

/// The share of pixels that differ between two pictures of one size after the blur, and how many.
struct Difference {
    double share;
    int differing;
};

Difference differenceOf(const QImage& a, const QImage& b) {
    const QImage first = blurred(a);
    const QImage second = blurred(b);
    int differing = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y);
            const QRgb q = second.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            if (most > CHANNEL_TOLERANCE) {
                ++differing;
            }
        }
    }
    return {static_cast<double>(differing) / (first.width() * first.height()), differing};
}

/// The SVG rendered by rsvg-convert at the map's size, or none where it is not installed.
std::optional<QImage> renderedBySvgRenderer(const QByteArray& svg, const QString& converter) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("map.svg"));
    const QString out = dir.filePath(QStringLiteral("map.png"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size()) {
        return std::nullopt;
    }
    file.close();
    QProcess process;
    process.start(converter, {QStringLiteral("-w"), QString::number(SIZE), QStringLiteral("-h"),
                              QString::number(SIZE), QStringLiteral("-b"), QStringLiteral("white"),
                              QStringLiteral("-o"), out, in});
    if (!process.waitForFinished(60'000) || process.exitCode() != 0) {
        return std::nullopt;
    }
    QImage image(out);
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

struct VectorCase {
    const char* name;
    const char32_t* home;
    std::optional<double> rangeKm;
};

using velmoro::test_support::PrintTo;

class SvgAsPng : public ::testing::TestWithParam<VectorCase> {};

TEST_P(SvgAsPng, RendersAsThePngWithinTheTolerance) {
    const QString converter = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (converter.isEmpty()) {
        GTEST_SKIP() << "rsvg-convert (Debian's librsvg2-bin) is not installed";
    }
    MapRequest request;
    request.home = gridCentre(GetParam().home);
    request.homeLocator = QString::fromStdU32String(GetParam().home);
    request.size = SIZE;
    request.rangeKm = GetParam().rangeKm;
    request.grid = true;
    request.longPath = true;
    for (const char32_t* locator : {U"IO91WM", U"FN20XR", U"JN45OL", U"QF56OD", U"JN61GV"}) {
        request.targets.push_back({gridCentre(locator), QString::fromStdU32String(locator)});
    }
    const std::optional<QByteArray> svg = encodeBeamMap(request, MapFormat::Svg);
    ASSERT_TRUE(svg);
    const std::optional<QImage> rendered = renderedBySvgRenderer(*svg, converter);
    ASSERT_TRUE(rendered) << "rsvg-convert failed on the map";
    ASSERT_EQ(rendered->size(), QSize(SIZE, SIZE));
    const Difference difference = differenceOf(renderBeamMap(request), *rendered);
    EXPECT_LT(difference.share, DIFFERING_SHARE) << difference.differing << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Ranges, SvgAsPng,
                         ::testing::Values(VectorCase{"World", U"JN61FV", std::nullopt},
                                           VectorCase{"Range800", U"JN61FV", 800.0},
                                           VectorCase{"Range20", U"JN61FV", 20.0},
                                           VectorCase{"Range800South", U"GF05", 800.0}),
                         [](const ::testing::TestParamInfo<VectorCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace velmoro::map
