/*
 * Builds a column of title, colour key, chart, caption and empty notice once, then only switches
 * which of them are visible. showBars is the single place that decides between chart and notice,
 * from the totals of the bars it is given. The title stays visible in both cases.
 */
#include "widgets/chart_panel.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/inline_empty.h"
#include "widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A square of the colour a key entry stands for. Decorative: the text beside it says what it means.
class KeySwatch : public QWidget
{
public:
    static constexpr int kSide = 10;

    KeySwatch(const QColor &color, QWidget *parent)
        : QWidget(parent)
        , m_color(color)
    {
        setFixedSize(kSide, kSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawRoundedRect(rect(), 3, 3);
    }

private:
    QColor m_color;
};

// The layout's own spacing is 0 because the gaps differ: 7 pixels between a swatch and its text,
// 18 between one entry and the next.
QWidget *makeKeyRow(const QList<ChartPanel::KeyEntry> &key, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const ChartPanel::KeyEntry &entry : key) {
        if (layout->count() > 0)
            layout->addSpacing(18);
        layout->addWidget(new KeySwatch(entry.color, row), 0, Qt::AlignVCenter);
        layout->addSpacing(7);
        auto *text = new QLabel(entry.text, row);
        text->setTextFormat(Qt::PlainText);
        TextStyle{AppColors::kGrey, 12, QFont::Bold}.applyTo(text);
        layout->addWidget(text, 0, Qt::AlignVCenter);
    }
    // Takes up the spare width, so the entries stay together at the left.
    layout->addStretch(1);
    return row;
}

} // namespace

ChartPanel::ChartPanel(const QString &title, const QList<KeyEntry> &key, const QString &emptyIcon,
                       const QString &emptyTitle, const QString &emptyMessage, QWidget *parent)
    : Panel(new QWidget, kDefaultSpacing, parent)
{
    QWidget *body = child();
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_title = new QLabel(title, body);
    m_title->setTextFormat(Qt::PlainText);
    AppTheme::headlineSmall().applyTo(m_title);
    column->addWidget(m_title);
    // Without entries m_key stays null, which is why showBars tests it before use.
    if (!key.isEmpty()) {
        column->addSpacing(6);
        m_key = makeKeyRow(key, body);
        column->addWidget(m_key);
    }
    column->addSpacing(18);

    m_chart = new BarChart(body);
    m_chart->setAccessibleName(title);
    column->addWidget(m_chart);
    column->addSpacing(12);
    m_caption = WrappedLabel::plain(QString(), AppTheme::bodyMedium().withColor(AppColors::kInk), body);
    column->addWidget(m_caption);

    m_empty = new InlineEmpty(emptyIcon, emptyTitle, emptyMessage, body);
    column->addWidget(m_empty);
    setAccessibleName(title);
    // Starts on the empty notice, so chart and notice are not both visible before the first data.
    // This has to come last, since showBars uses the widgets made above.
    showBars({}, -1, QString());
}

void ChartPanel::showBars(const QList<BarChart::Bar> &bars, int markedIndex, const QString &caption)
{
    // True for an empty list as well, and for bars whose values are all zero, negative or not
    // finite, since those add nothing to a total.
    const bool empty =
        std::none_of(bars.cbegin(), bars.cend(), [](const BarChart::Bar &bar) { return bar.total() > 0; });
    // The chart and caption are updated even when they are about to be hidden, so neither holds on
    // to earlier data.
    m_chart->setBars(bars, markedIndex);
    m_caption->setText(caption);
    m_chart->setVisible(!empty);
    m_caption->setVisible(!empty);
    if (m_key)
        m_key->setVisible(!empty);
    m_empty->setVisible(empty);
}

bool ChartPanel::showsChart() const
{
    // Reads the chart's own hidden flag rather than isVisible, so the answer is right even while
    // the panel or its window is not on screen.
    return !m_chart->isHidden();
}
