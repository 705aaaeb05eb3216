/*
 * Offers the page sizes in a drop-down and reports the one the user picks. Each entry carries its
 * size as item data, which both the signal and shownSize read back, so the visible text is never
 * parsed.
 */
#include "pages/pagination/page_size_selector.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

// The first entry is also the one shown for a size that is not in the list.
const QList<int> PageSizeSelector::kChoices = {10, 20, 50};

PageSizeSelector::PageSizeSelector(int pageSize, QWidget *parent)
    : QWidget(parent)
    , m_combo(new QComboBox(this))
{
    auto *label = new QLabel(u"Par page"_s, this);
    AppTheme::bodyMedium().withWeight(QFont::DemiBold).applyTo(label);

    for (const int choice : kChoices)
        m_combo->addItem(QString::number(choice), choice);
    // indexOf gives -1 for an unknown size, which max turns into index 0: a page size of 30 shows
    // 10.
    m_combo->setCurrentIndex(std::max(0, int(kChoices.indexOf(pageSize))));
    m_combo->setAccessibleName(u"Par page"_s);
    m_combo->setFixedHeight(44);
    m_combo->setCursor(Qt::PointingHandCursor);
    m_combo->setStyleSheet(u"QComboBox { border-radius: 12px; padding: 0 36px 0 14px; font-weight: 700; }"
                           "QComboBox:focus { padding: 0 35px 0 13px; }"
                           "QComboBox QAbstractItemView { border-radius: 12px; }"_s);
    // activated comes only from the user's choice, so setting the index in code reports nothing.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        const QVariant size = m_combo->itemData(index);
        if (size.isValid())
            Q_EMIT pageSizeChanged(size.toInt());
    });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(label);
    layout->addWidget(m_combo);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int PageSizeSelector::shownSize() const
{
    return m_combo->currentData().toInt();
}
