// The SVG and PDF maps, each rendered by another program, against the PNG map pixel by pixel: the
// same clip to the rim, the same dash patterns and line weights. Texts are rasterized by each
// renderer its own way, so the comparison allows a small share of pixels to differ.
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
// And no more than this share of the picture's pixels may differ: 0.06 to 0.12 % do in the SVG;
// the SVG that kept no clip and drew the grid solid made 0.2 to 0.7 %.
constexpr double SVG_DIFFERING_SHARE = 0.002;
// pdftoppm draws the coasts and borders, thinner than a pixel, heavier than Qt does: 0.13 to
// 0.28 % differ.
constexpr double PDF_DIFFERING_SHARE = 0.004;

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

/// A vector map rendered by another program to a picture of the map's size: the SVG by
/// rsvg-convert, the PDF, a page of as many points as the map has pixels, by pdftoppm at 72 dots
/// an inch.
std::optional<QImage> renderedElsewhere(const QByteArray& map, MapFormat format,
                                        const QString& renderer) {
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("map"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(map) != map.size()) {
        return std::nullopt;
    }
    file.close();
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString size = QString::number(SIZE);
    const QStringList arguments = format == MapFormat::Svg
                                      ? QStringList{QStringLiteral("-w"),
                                                    size,
                                                    QStringLiteral("-h"),
                                                    size,
                                                    QStringLiteral("-b"),
                                                    QStringLiteral("white"),
                                                    QStringLiteral("-o"),
                                                    out + QStringLiteral(".png"),
                                                    in}
                                      : QStringList{QStringLiteral("-png"),
                                                    QStringLiteral("-r"),
                                                    QStringLiteral("72"),
                                                    QStringLiteral("-singlefile"),
                                                    in,
                                                    out};
    QProcess process;
    process.start(renderer, arguments);
    if (!process.waitForFinished(60'000) || process.exitCode() != 0) {
        return std::nullopt;
    }
    QImage image(out + QStringLiteral(".png"));
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

struct VectorCase {
    const char* name;
    MapFormat format;
    const char32_t* home;
    std::optional<double> rangeKm;
};

using velmoro::test_support::PrintTo;

class VectorAsPng : public ::testing::TestWithParam<VectorCase> {};

TEST_P(VectorAsPng, RendersAsThePngWithinTheTolerance) {
    const bool svg = GetParam().format == MapFormat::Svg;
    const QString renderer = QStandardPaths::findExecutable(svg ? QStringLiteral("rsvg-convert")
                                                                : QStringLiteral("pdftoppm"));
    if (renderer.isEmpty()) {
        GTEST_SKIP() << (svg ? "rsvg-convert (Debian's librsvg2-bin)"
                             : "pdftoppm (Debian's poppler-utils)")
                     << " is not installed";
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
    const std::optional<QByteArray> map = encodeBeamMap(request, GetParam().format);
    ASSERT_TRUE(map);
    const std::optional<QImage> rendered = renderedElsewhere(*map, GetParam().format, renderer);
    ASSERT_TRUE(rendered) << renderer.toStdString() << " failed on the map";
    ASSERT_EQ(rendered->size(), QSize(SIZE, SIZE));
    const Difference difference = differenceOf(renderBeamMap(request), *rendered);
    EXPECT_LT(difference.share, svg ? SVG_DIFFERING_SHARE : PDF_DIFFERING_SHARE)
        << difference.differing << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, VectorAsPng,
    ::testing::Values(VectorCase{"SvgWorld", MapFormat::Svg, U"JN61FV", std::nullopt},
                      VectorCase{"SvgRange800", MapFormat::Svg, U"JN61FV", 800.0},
                      VectorCase{"SvgRange20", MapFormat::Svg, U"JN61FV", 20.0},
                      VectorCase{"SvgRange800South", MapFormat::Svg, U"GF05", 800.0},
                      VectorCase{"PdfWorld", MapFormat::Pdf, U"JN61FV", std::nullopt},
                      VectorCase{"PdfRange800", MapFormat::Pdf, U"JN61FV", 800.0},
                      VectorCase{"PdfRange20", MapFormat::Pdf, U"JN61FV", 20.0}),
    [](const ::testing::TestParamInfo<VectorCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoro::map
