/*
 * Paints blurred shadows of rounded rectangles and keeps a widget's shadow directly beneath it.
 * SoftShadow::paint() asks ninePatch() for a small pre-blurred image, cached by radius, blur and
 * colour, and stretches it to the shape's size, so the blur itself runs on a cache miss.
 * ShadowUnderlay watches its target's events and lets follow() copy parent, visibility, geometry
 * and stacking order. extent() ties the two together: it sizes the underlay, and places the shape
 * inside it when painting.
 */
#include "widgets/soft_shadow.h"

#include <QCache>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtWidgets/qdrawutil.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

qreal sigmaOf(qreal blurRadius)
{
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}

// Three sigmas, beyond which a Gaussian has practically faded out. A blur radius of 20 gives a
// sigma of 12.047 and a reach of 37; a blur radius of 0 gives 0.
int reachOf(qreal blurRadius)
{
    return int(std::ceil(sigmaOf(blurRadius) * 3));
}

// Radii of three successive box blurs that together come within a few percent of a Gaussian of `sigma`:
// a box blur costs the same whatever its size, where the Gaussian's cost grows with it.
std::array<int, 3> boxRadii(qreal sigma)
{
    constexpr int passes = 3;
    // Ideal box width if all three passes were equal. Widths must be odd to have a centre, so
    // passes are split between the odd widths on either side of it.
    const qreal ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    // How many passes take the smaller width so that the variances add up to the wanted one. For
    // sigma 12.047 the ideal is 24.1, so the widths are 23 and 25; the count is 1.36, rounded to
    // 1, and the radii are 11, 12 and 12.
    const qreal lowerCount = std::round(
        (12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) / (-4 * lower - 4));
    std::array<int, 3> radii{};
    for (int pass = 0; pass < passes; ++pass)
        radii[pass] = ((pass < lowerCount ? lower : upper) - 1) / 2;
    return radii;
}

// One box blur along `line`, the values beyond its ends taken as its end values.
void boxBlur(std::vector<int> &line, std::vector<int> &scratch, int radius)
{
    const int count = int(line.size());
    const int width = 2 * radius + 1;
    const auto at = [&](int index) { return line[size_t(qBound(0, index, count - 1))]; };
    int sum = 0;
    for (int index = -radius; index <= radius; ++index)
        sum += at(index);
    for (int index = 0; index < count; ++index) {
        scratch[size_t(index)] = (sum + width / 2) / width;
        sum += at(index + radius + 1) - at(index - radius);
    }
    line.swap(scratch);
}

// Blurs the alpha channel of a premultiplied image in place, black where it is not transparent.
void blurAlpha(QImage &image, qreal sigma)
{
    if (sigma <= 0)
        return;
    const std::array<int, 3> radii = boxRadii(sigma);
    const int w = image.width();
    const int h = image.height();
    // Alpha in 1/256 steps, so that the rounding of each pass stays below what is seen.
    std::vector<int> alpha(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = qAlpha(pixels[x]) << 8;
    }
    std::vector<int> line;
    std::vector<int> scratch;
    // Copies each row or column into a contiguous line, blurs it three times and writes it back.
    // `lineStep` is the distance between the starts of two lines, `valueStep` the one between
    // neighbours within a line.
    const auto blurLines = [&](int lines, int length, size_t lineStep, size_t valueStep) {
        line.resize(size_t(length));
        scratch.resize(size_t(length));
        for (int index = 0; index < lines; ++index) {
            const size_t start = size_t(index) * lineStep;
            for (int at = 0; at < length; ++at)
                line[size_t(at)] = alpha[start + size_t(at) * valueStep];
            for (const int radius : radii)
                boxBlur(line, scratch, radius);
            for (int at = 0; at < length; ++at)
                alpha[start + size_t(at) * valueStep] = line[size_t(at)];
        }
    };
    // Rows first, then columns over the result: a Gaussian blur is separable, so two
    // one-dimensional passes replace a two-dimensional one.
    blurLines(h, w, size_t(w), 1);
    blurLines(w, h, 1, size_t(w));
    for (int y = 0; y < h; ++y) {
        auto *pixels = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            pixels[x] = qRgba(0, 0, 0, qBound(0, (alpha[size_t(y) * w + x] + 128) >> 8, 255));
    }
}

// The shadow of a (2r+1)-square rounded shape with room for the blur, ready for nine-slice drawing.
QPixmap ninePatch(qreal radius, qreal blurRadius, const QColor &color)
{
    static QCache<QString, QPixmap> cache(64);
    const QString key = QStringLiteral("%1/%2/%3").arg(radius).arg(blurRadius).arg(color.rgba());
    if (const QPixmap *hit = cache.object(key))
        return *hit;

    const int reach = reachOf(blurRadius);
    const int r = int(std::ceil(radius));
    // The single middle pixel is what gets stretched. For radius 12 and blur radius 20, reach is
    // 37 and the side is 2 * 49 + 1 = 99.
    const int side = 2 * (reach + r) + 1;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(reach, reach, 2 * r + 1, 2 * r + 1), radius, radius);
    }
    blurAlpha(image, sigmaOf(blurRadius));
    {
        QPainter painter(&image);
        // SourceIn keeps the blurred alpha as a mask and multiplies it by the colour's own alpha,
        // replacing the black.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    auto *pixmap = new QPixmap(QPixmap::fromImage(image));
    // The cache owns the pixmap and may evict it on a later insert, so callers get a copy, which
    // shares its pixels.
    cache.insert(key, pixmap);
    return *pixmap;
}

} // namespace

// The offset widens only the side it points to. With blur radius 20 and offset (0, 8), the margins
// are 37 left, top and right, and 45 at the bottom.
QMargins SoftShadow::extent() const
{
    const int reach = reachOf(blurRadius);
    const int dx = int(std::ceil(std::abs(offset.x())));
    const int dy = int(std::ceil(std::abs(offset.y())));
    return QMargins(reach + (offset.x() < 0 ? dx : 0), reach + (offset.y() < 0 ? dy : 0),
                    reach + (offset.x() > 0 ? dx : 0), reach + (offset.y() > 0 ? dy : 0));
}

void SoftShadow::paint(QPainter &painter, const QRectF &shape, qreal radius) const
{
    if (color.alpha() == 0 || shape.isEmpty())
        return;
    const int reach = reachOf(blurRadius);
    // Must match the corner size ninePatch() builds, or the slices would cut through the curved
    // part.
    const int corner = reach + int(std::ceil(radius));
    const QPixmap patch = ninePatch(radius, blurRadius, color);
    const QRect target = shape.translated(offset).toAlignedRect().adjusted(-reach, -reach, reach, reach);
    const QMargins slices(corner, corner, corner, corner);
    qDrawBorderPixmap(&painter, target, slices, patch, patch.rect(), slices, QTileRules(Qt::StretchTile));
}

ShadowUnderlay::ShadowUnderlay(QWidget *target, qreal radius, const SoftShadow &shadow)
    : QWidget(target->parentWidget())
    , m_target(target)
    , m_radius(radius)
    , m_shadow(shadow)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    follow();
}

ShadowUnderlay::~ShadowUnderlay()
{
    if (m_target)
        m_target->removeEventFilter(this);
}

bool ShadowUnderlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShadowUnderlay::follow()
{
    // The target may be destroyed before the underlay; m_target is then null.
    if (!m_target)
        return;
    QWidget *parent = m_target->parentWidget();
    if (parentWidget() != parent) {
        // Without a parent the underlay would become a window of its own: stay hidden until adopted.
        setParent(parent);
    }
    // isHidden() tells the target's own state, not that of its ancestors, so inside a hidden page
    // the underlay stays ready to appear with the page.
    if (!parent || m_target->isHidden()) {
        hide();
        return;
    }
    setGeometry(m_target->geometry().marginsAdded(m_shadow.extent()));
    stackUnder(m_target);
    show();
}

void ShadowUnderlay::paintEvent(QPaintEvent *)
{
    if (!m_target)
        return;
    QPainter painter(this);
    const QMargins extent = m_shadow.extent();
    // Undoes the margins added in follow(), putting the shape exactly behind the target;
    // SoftShadow::paint() applies the offset itself.
    const QRectF shape(extent.left(), extent.top(), m_target->width(), m_target->height());
    m_shadow.paint(painter, shape, m_radius);
}
