/*
 * Puts the orders page together: a header band with the export button and status chips, above a
 * list area supplied by the caller. Neither class filters or exports anything. A click goes from
 * chip or button to a signal of OrdersHeader, which OrdersPage repeats as its own for the owner to
 * act on.
 */
#include "pages/orders/orders_page.h"

#include "pages/orders/status_chip.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/centered_column_layout.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll.h"
#include "widgets/wrap_layout.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The key is what statusSelected reports and what selectedKey is compared with; the label is only
// shown. Chips appear in this order.
const QList<OrdersHeader::Filter> OrdersHeader::kFilters = {
    {u"all"_s, u"Toutes"_s},
    {u"in_progress"_s, u"En cours"_s},
    {u"delivered"_s, u"Terminées"_s},
    {u"cancelled"_s, u"Annulées"_s},
};

OrdersHeader::OrdersHeader(const QString &selectedKey, QWidget *parent)
    : QWidget(parent)
    , m_exportButton(new ActionButton(u"Exporter (CSV)"_s, ActionButton::Variant::Outlined, this))
{
    auto *column = new QWidget(this);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);

    auto *header = new PageHeader(u"ACTIVITÉ"_s, u"Toutes les commandes"_s,
                                  u"Commandes réellement enregistrées pour vos établissements autorisés."_s,
                                  AppTheme::bodyMedium().withSize(16), column);
    m_exportButton->setObjectName(u"ordersExportButton"_s);
    m_exportButton->setIconName(u"download"_s);
    m_exportButton->setToolTip(u"Enregistrer les commandes du filtre et de la recherche dans un fichier CSV"_s);
    connect(m_exportButton, &QPushButton::clicked, this, &OrdersHeader::exportRequested);
    header->addTitleAction(m_exportButton);
    columnLayout->addWidget(header);
    columnLayout->addSpacing(18);

    auto *chipRow = new QWidget(column);
    auto *chipLayout = new WrapLayout(10, chipRow);
    for (const Filter &filter : kFilters) {
        // The selection is set once, here: a click reports a key but does not move the selection,
        // so a new status needs a new header. A selectedKey that matches no filter leaves every
        // chip unselected.
        auto *chip = new StatusChip(filter.label, filter.key == selectedKey, chipRow);
        connect(chip, &QAbstractButton::clicked, this,
                [this, key = filter.key] { Q_EMIT statusSelected(key); });
        chipLayout->addWidget(chip);
        m_chips.append(chip);
    }
    columnLayout->addWidget(chipRow);

    auto *layout = new CenteredColumnLayout(this);
    layout->setContentsMargins(PageScroll::kSideSpacing, 24, PageScroll::kSideSpacing, 20);
    layout->setMaximumColumnWidth(PageScroll::kMaximumContentWidth);
    layout->addWidget(column);
    // Fixed height keeps the band at its hint, leaving the rest of the page to the list area.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void OrdersHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::kPageBackground);
    // The bottom pixel row is the line that separates the band from the list.
    painter.fillRect(QRect(0, height() - 1, width(), 1), AppColors::kBorder);
}

OrdersPage::OrdersPage(const QString &orderStatus,
                       const std::function<QWidget *(QWidget *parent)> &makeListArea, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new OrdersHeader(orderStatus, this);
    connect(m_header, &OrdersHeader::statusSelected, this, &OrdersPage::statusSelected);
    connect(m_header, &OrdersHeader::exportRequested, this, &OrdersPage::exportRequested);
    layout->addWidget(m_header);
    // The callback is called once, during construction, and is not kept, so whatever it captures
    // only has to live until then. The stretch of 1 gives the list area all the height the header
    // does not use.
    layout->addWidget(makeListArea(this), 1);
}
