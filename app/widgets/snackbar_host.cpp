/*
 * Shows one transient message at a time, centred near the bottom of a frame, and queues messages
 * that may not interrupt the current one. showMessage() clears the old message, stores the new
 * text, then sizes, shows, fades in and times it; expire() ends it and takes the next one from the
 * queue. The box height and the painting both come from lines() through textRect(), so the box
 * fits what is drawn. An event filter on the frame moves the box when the frame is resized.
 */
#include "widgets/snackbar_host.h"

#include "data/outside_text.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {

constexpr int kMaximumWidth = 560;
constexpr int kMinimumWidth = 240;
constexpr int kOuterMargin = 24;
constexpr QMargins kPadding(20, 14, 20, 14);
constexpr int kRadius = 14;
// A message (often the backend's) is one paragraph of at most this many characters and lines.
constexpr qsizetype kMaximumCharacters = 300;
constexpr int kMaximumLines = 4;

} // namespace

SnackbarHost::SnackbarHost(QWidget *frame)
    : QWidget(frame)
    , m_entrance(new QVariantAnimation(this))
{
    Q_ASSERT(frame);
    QFont messageFont = font();
    messageFont.setPixelSize(14);
    messageFont.setWeight(QFont::DemiBold);
    setFont(messageFont);
    setFocusPolicy(Qt::NoFocus);
    hide();

    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, &SnackbarHost::expire);
    m_entrance->setDuration(180);
    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    m_entrance->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_entrance, &QVariantAnimation::valueChanged, this, [this] { update(); });
    frame->installEventFilter(this);
}

SnackbarHost::~SnackbarHost()
{
    if (QWidget *frame = parentWidget())
        frame->removeEventFilter(this);
}

void SnackbarHost::showMessage(const QString &text, std::chrono::milliseconds duration,
                               const QColor &background, bool holdsScreen)
{
    // A message waits when the current one holds the screen and it does not; a new holding message
    // replaces even a holding one. The text is queued as received, since it passes through
    // showMessage() again when its turn comes.
    if (hasMessage() && m_holdsScreen && !holdsScreen) {
        m_waiting.append({text, duration, background});
        return;
    }
    hideMessage();
    // Set before place(), which measures the box from m_text.
    m_text = oneLineText(text, kMaximumCharacters);
    m_holdsScreen = holdsScreen;
    m_background = background;
    setAccessibleName(m_text);
    place();
    show();
    raise();
    m_entrance->start();
    m_timeout.start(duration);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    Q_EMIT announced(m_text);
}

void SnackbarHost::hideMessage()
{
    m_timeout.stop();
    // Without a message, a repeated call sends no second messageHidden.
    if (m_text.isEmpty())
        return;
    m_text.clear();
    // start() does nothing on a running animation, so stopping it here lets the next message fade
    // in from the beginning.
    m_entrance->stop();
    hide();
    Q_EMIT messageHidden();
}

void SnackbarHost::expire()
{
    hideMessage();
    if (!m_waiting.isEmpty()) {
        // One message per expiry, oldest first; the others wait for the timer this one starts.
        const Waiting next = m_waiting.takeFirst();
        showMessage(next.text, next.duration, next.background);
    }
}

SnackbarHost *SnackbarHost::of(const QWidget *widget)
{
    // The search begins at the widget itself and looks at direct children on each level, so a host
    // nested inside a neighbouring subtree is not picked up.
    for (const QWidget *frame = widget; frame; frame = frame->parentWidget()) {
        if (auto *host = frame->findChild<SnackbarHost *>(QString(), Qt::FindDirectChildrenOnly))
            return host;
    }
    return nullptr;
}

QStringList SnackbarHost::lines(int textWidth) const
{
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(textWidth);
        // With three lines stored, the fourth takes the whole remaining text; elidedText() leaves
        // it unchanged if it fits.
        if (lines.size() == kMaximumLines - 1) {
            // The last line room allows holds the rest, cut short.
            lines << QFontMetrics(font()).elidedText(m_text.mid(line.textStart()), Qt::ElideRight, textWidth);
            break;
        }
        lines << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QRect SnackbarHost::textRect(int width) const
{
    const int textWidth = width - kPadding.left() - kPadding.right();
    const int height = int(lines(textWidth).size()) * QFontMetrics(font()).lineSpacing();
    return QRect(kPadding.left(), kPadding.top(), textWidth, height);
}

QSize SnackbarHost::sizeHint() const
{
    const int available = parentWidget() ? parentWidget()->width() - 2 * kOuterMargin : kMaximumWidth;
    const int natural =
        QFontMetrics(font()).horizontalAdvance(m_text) + kPadding.left() + kPadding.right() + 1;
    // The frame's width wins over the 240 minimum: a frame 200 wide leaves 152, and the box is 152
    // wide. In a frame 1000 wide, a text of 100 has a natural width of 141 and gets 240.
    const int width = qMax(0, std::min({kMaximumWidth, available, qMax(kMinimumWidth, natural)}));
    return QSize(width, textRect(width).height() + kPadding.top() + kPadding.bottom());
}

void SnackbarHost::place()
{
    const QWidget *frame = parentWidget();
    const QSize size = sizeHint();
    setGeometry((frame->width() - size.width()) / 2, frame->height() - kOuterMargin - size.height(),
                size.width(), size.height());
}

bool SnackbarHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && hasMessage())
        place();
    return QWidget::eventFilter(watched, event);
}

void SnackbarHost::paintEvent(QPaintEvent *)
{
    // Once the entrance is over, the message is painted fully opaque.
    const qreal progress =
        m_entrance->state() == QAbstractAnimation::Running ? m_entrance->currentValue().toReal() : 1.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(progress);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_background);
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.setPen(Qt::white);
    const QRect area = textRect(width());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, lines(area.width()).join(u'\n'));
}
