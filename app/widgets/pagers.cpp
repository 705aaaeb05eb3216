/*
 * Two page switchers that report clicks by signals and do not turn the page themselves; their
 * numbers are set at construction. SmartPagination builds the parts of its wide and narrow forms
 * together, shows those that fit the width and places them by hand: arrange() serves both
 * heightForWidth() and resizeEvent(), so the height reported and the placement agree.
 * CompactListPager leaves the placing to a row layout, and can hand the keyboard focus on its
 * arrows over to another pager.
 */
#include "widgets/pagers.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "theme/text_style.h"
#include "widgets/pagination_buttons.h"
#include "widgets/paging.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLineHeight = 44;
constexpr int kButtonGap = 6;
constexpr int kPartGap = 16;
constexpr int kGapMarkerWidth = 30;

QLabel *gapMarker(QWidget *parent)
{
    auto *marker = new QLabel(u"…"_s, parent);
    AppTheme::bodyMedium().withWeight(QFont::Bold).applyTo(marker);
    marker->setAlignment(Qt::AlignCenter);
    marker->setFixedSize(kGapMarkerWidth, kLineHeight);
    return marker;
}

} // namespace

SmartPagination::SmartPagination(qint64 currentPage, qint64 totalPages, int pageSize, qint64 totalItems,
                                 QWidget *parent)
    : QWidget(parent)
{
    const PaginationRange range = PaginationRange::compute(currentPage, totalPages, pageSize, totalItems);
    // The arrows, the highlighted entry and both texts go by this computed page, so they agree
    // even where it differs from currentPage.
    const qint64 shown = range.shownPage;
    // The target page is captured by value, so each button keeps the one it was built with.
    const auto goTo = [this](PaginationButton *button, qint64 page) {
        connect(button, &QAbstractButton::clicked, this, [this, page] { Q_EMIT pageChanged(page); });
    };

    m_previous = new PaginationArrow(u"Page précédente"_s, u"chevron_left"_s, this);
    m_previous->setEnabled(shown >= 2);
    goTo(m_previous, shown - 1);
    m_next = new PaginationArrow(u"Page suivante"_s, u"chevron_right"_s, this);
    m_next->setEnabled(shown < totalPages);
    goTo(m_next, shown + 1);

    for (const qint64 page : visiblePages(currentPage, totalPages)) {
        // Gap markers go into the same list as the page buttons, so that hiding, measuring and
        // placing treat them alike.
        if (page == kPageGap) {
            m_pageEntries.append(gapMarker(this));
            continue;
        }
        auto *entry = new PaginationPage(page, page == shown, this);
        // The page on show is inert.
        if (page != shown)
            goTo(entry, page);
        m_pageEntries.append(entry);
    }

    m_pageText = new QLabel(paginationPageText(shown, totalPages), this);
    AppTheme::bodyMedium().withColor(AppColors::kInk).withWeight(QFont::Bold).applyTo(m_pageText);
    m_pageText->setAlignment(Qt::AlignCenter);

    m_rangeText = new QLabel(paginationRangeText(range, totalItems), this);
    AppTheme::bodyMedium().withWeight(QFont::DemiBold).applyTo(m_rangeText);
    m_rangeText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_sizeSelector = new PageSizeSelector(pageSize, this);
    connect(m_sizeSelector, &PageSizeSelector::pageSizeChanged, this, &SmartPagination::pageSizeChanged);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth(), and the selector's second
    // line would get no room.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Only a starting state: resizeEvent() switches to the narrow form if the real width calls for
    // it.
    setWide(true);
}

void SmartPagination::setWide(bool wide)
{
    m_wide = wide;
    for (QWidget *entry : std::as_const(m_pageEntries))
        entry->setVisible(wide);
    m_rangeText->setVisible(wide);
    m_pageText->setVisible(!wide);
}

// Width of the arrows and what stands between them. In the narrow form that is the two arrows, the
// text and four gaps of 6, since the text keeps 12 free on either side.
int SmartPagination::middleWidth(bool wide) const
{
    int width = 2 * PaginationButton::kSide + 2 * kButtonGap;
    if (!wide)
        return width + m_pageText->sizeHint().width() + 2 * kButtonGap;
    for (const QWidget *entry : m_pageEntries)
        width += entry->sizeHint().width() + kButtonGap;
    return width;
}

// Works out the layout for a width and returns its height; the children are moved only when
// `apply` is set. The form is chosen from `width` and not from m_wide, because a parent may ask
// about widths the widget does not have.
int SmartPagination::arrange(int width, bool apply) const
{
    const bool wide = width >= kWideFrom;
    const int middle = middleWidth(wide);
    const QSize selector = m_sizeSelector->sizeHint();
    // Centres the selector on the line: a height of 36 gives y = 4.
    const int selectorY = (kLineHeight - selector.height()) / 2;

    auto placeMiddle = [&](int x) {
        m_previous->setGeometry(x, 0, PaginationButton::kSide, kLineHeight);
        x += PaginationButton::kSide + kButtonGap;
        if (wide) {
            for (QWidget *entry : m_pageEntries) {
                const int entryWidth = entry->sizeHint().width();
                entry->setGeometry(x, 0, entryWidth, kLineHeight);
                x += entryWidth + kButtonGap;
            }
        } else {
            // One more gap on top of the one after the arrow, which makes the 12 counted in
            // middleWidth().
            x += kButtonGap;
            const int textWidth = m_pageText->sizeHint().width();
            m_pageText->setGeometry(x, 0, textWidth, kLineHeight);
            x += textWidth + 2 * kButtonGap;
        }
        m_next->setGeometry(x, 0, PaginationButton::kSide, kLineHeight);
    };

    if (wide) {
        // Range on the left and size on the right share the free width equally around the buttons.
        const int side = std::max(0, (width - middle) / 2);
        // With a width of 1000 and a middle of 400, `side` is 300: the buttons start at 300 and
        // the range text gets 284, stopping 16 short of them. Buttons wider than the pager start
        // at 0 and leave the range text no width.
        if (apply) {
            m_rangeText->setGeometry(0, 0, std::max(0, side - kPartGap), kLineHeight);
            placeMiddle(side);
            m_sizeSelector->setGeometry(width - selector.width(), selectorY, selector.width(),
                                        selector.height());
        }
        return kLineHeight;
    }

    // With a middle of 200 and a selector of 120, one line needs 200 + 16 + 120 = 336. Below that
    // the selector drops to y = 56, and if it is 40 high the pager becomes 96 high.
    const bool oneLine = middle + kPartGap + selector.width() <= width;
    if (apply) {
        placeMiddle(0);
        if (oneLine)
            m_sizeSelector->setGeometry(width - selector.width(), selectorY, selector.width(),
                                        selector.height());
        else
            m_sizeSelector->setGeometry(0, kLineHeight + 12, selector.width(), selector.height());
    }
    return oneLine ? kLineHeight : kLineHeight + 12 + selector.height();
}

int SmartPagination::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize SmartPagination::sizeHint() const
{
    // The selector's room is counted twice because the buttons are centred, so the left side is as
    // wide as the right. Starting at kWideFrom, the hint always leads to the wide form.
    const int width =
        std::max(kWideFrom, middleWidth(true) + 2 * (m_sizeSelector->sizeHint().width() + kPartGap));
    return {width, kLineHeight};
}

QSize SmartPagination::minimumSizeHint() const
{
    // The narrowest form has the selector on its own line, so the wider of the two lines decides.
    // The height covers the first line; heightForWidth() accounts for the second.
    return {std::max(middleWidth(false), m_sizeSelector->sizeHint().width()), kLineHeight};
}

void SmartPagination::resizeEvent(QResizeEvent *event)
{
    // The same threshold as in arrange(), so that the parts made visible here are the ones placed
    // there.
    const bool wide = event->size().width() >= kWideFrom;
    if (wide != m_wide)
        setWide(wide);
    arrange(event->size().width(), true);
}

CompactListPager::CompactListPager(int currentPage, int pageCount, QWidget *parent)
    : QWidget(parent)
    , m_currentPage(currentPage)
    , m_pageCount(pageCount)
{
    m_previous = new PaginationArrow(u"Page précédente"_s, u"chevron_left"_s, this);
    // On page 1 of 1 both arrows are disabled.
    m_previous->setEnabled(currentPage >= 2);
    connect(m_previous, &QAbstractButton::clicked, this, [this] { Q_EMIT pageRequested(m_currentPage - 1); });
    m_next = new PaginationArrow(u"Page suivante"_s, u"chevron_right"_s, this);
    m_next->setEnabled(currentPage < pageCount);
    connect(m_next, &QAbstractButton::clicked, this, [this] { Q_EMIT pageRequested(m_currentPage + 1); });

    m_text = new QLabel(u"Page %1 sur %2"_s.arg(currentPage).arg(pageCount), this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    TextStyle{AppColors::kGrey, 14, QFont::Bold}.applyTo(m_text);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_previous);
    row->addWidget(m_text, 1);
    row->addWidget(m_next);
}

QString CompactListPager::text() const
{
    return m_text->text();
}

// The result does not refer to the pager, so it can be taken from one pager, null included, and
// given to restoreArrowFocus() of another.
CompactListPager::ArrowFocus CompactListPager::arrowFocus(const CompactListPager *pager)
{
    const QWidget *focused = QApplication::focusWidget();
    if (!pager || !focused)
        return ArrowFocus::None;
    if (focused == pager->m_previous)
        return ArrowFocus::Previous;
    return focused == pager->m_next ? ArrowFocus::Next : ArrowFocus::None;
}

void CompactListPager::restoreArrowFocus(ArrowFocus focus)
{
    if (focus == ArrowFocus::None)
        return;
    // Falls back to the opposite arrow when the wanted one is disabled: after Next has led to page
    // 3 of 3, the focus goes to Previous instead of being lost.
    PaginationArrow *same = focus == ArrowFocus::Next ? m_next : m_previous;
    PaginationArrow *other = focus == ArrowFocus::Next ? m_previous : m_next;
    (same->isEnabled() ? same : other)->setFocus(Qt::TabFocusReason);
}
