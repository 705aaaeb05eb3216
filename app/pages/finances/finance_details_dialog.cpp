/*
 * Turns a cash-out or a movement into a FinanceDetails, and lays such a record out as a dialog
 * body that scrolls under a fixed accent bar. cashoutDetails() and movementDetails() do all the
 * formatting; the dialog takes the result over, builds its widgets from it once and does not
 * refresh them. present() puts the finished dialog in an overlay, connects closeRequested() to the
 * overlay's done() and then guards the barrier against the click that opened it. heightForWidth()
 * reports the full height of the content plus the bar, while the height limit is handed to the
 * overlay.
 */
#include "pages/finances/finance_details_dialog.h"

#include "data/selvane_finances.h"
#include "pages/formatting.h"
#include "pages/statuses.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/icon_badge.h"
#include "widgets/overlay_dialog.h"
#include "widgets/wrapped_label.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyleHints>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSpacing = 24;

// The tinted box behind the amount, outlined in the accent at 18 %.
class AmountBox : public QWidget
{
public:
    AmountBox(const FinanceTone &tone, QWidget *parent)
        : QWidget(parent)
        , m_tone(tone)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // An alpha of 46 out of 255 is about 0.18, the 18 % of the outline.
        painter.setPen(QPen(AppColors::withAlpha(m_tone.accent, 46), 1));
        painter.setBrush(m_tone.tint);
        // A pen 1 wide is centred on its path, so the path is inset by half a pixel: in a box 100
        // wide it runs from 0.5 to 99.5 and the stroke covers 0 to 1 and 99 to 100. Without the
        // inset, half of the outline would be cut off at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }

private:
    FinanceTone m_tone;
};

// A row opened with a double click: its second click lands on the barrier of the dialog it just opened
// and would close it at once. Presses on the barrier within a double-click interval of the opening are
// swallowed.
class OpeningClickGuard : public QObject
{
public:
    // The barrier is the parent, so the guard is deleted with it and needs no other owner. The
    // clock starts here, which is why the guard has to be created at the moment of opening.
    explicit OpeningClickGuard(QWidget *barrier)
        : QObject(barrier)
    {
        m_opened.start();
        barrier->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Qt reports the second press of a double click as MouseButtonDblClick, so testing for
        // MouseButtonPress alone would let it through.
        const bool press =
            event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        // The comparison is strict: with an interval of 400 ms, a press after 399 ms is swallowed
        // and one after 400 ms reaches the barrier. Returning true stops the event here; releases
        // and other events pass on unchanged.
        if (press && m_opened.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
            event->accept();
            return true;
        }
        return false;
    }

private:
    QElapsedTimer m_opened;
};

} // namespace

// The parameter is moved from, so everything below reads m_details. m_body starts without a parent
// and gets its owner when setWidget() hands it to the scroll area.
FinanceDetailsDialog::FinanceDetailsDialog(FinanceDetails details, QWidget *parent)
    : QWidget(parent)
    , m_details(std::move(details))
    , m_body(new QWidget)
    , m_scroll(new QScrollArea(this))
{
    setAccessibleName(m_details.title);

    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(kSpacing, kSpacing - 2, kSpacing, kSpacing);
    body->setSpacing(0);
    body->addWidget(buildHeader(m_body));
    body->addSpacing(20);
    body->addWidget(buildAmount(m_body));
    for (const FinanceDetailItem &item : m_details.items) {
        body->addSpacing(16);
        body->addWidget(new FinanceDetailLine(item, m_body));
    }
    // Takes up the spare height when the viewport is taller than the content, so the lines stay
    // together at the top.
    body->addStretch(1);

    m_scroll->setWidget(m_body);
    // Makes the body follow the viewport's width, so that long texts wrap. With the horizontal
    // scroll bar off, a wider body would be cut off with no bar to reach the rest.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // These two calls have to stay after setWidget(), because QScrollArea turns autoFillBackground
    // on for the widget it is given.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false); // the dialog's white box shows through

    auto *layout = new QVBoxLayout(this);
    // Keeps the scroll area below the accent bar, so that scrolled content does not run over it.
    layout->setContentsMargins(0, kAccentHeight, 0, 0);
    layout->addWidget(m_scroll);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Called from the constructor, and also sets m_closeButton, which is null until then.
QWidget *FinanceDetailsDialog::buildHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto *symbol =
        new IconBadge(m_details.tone.icon, 44, 14, 24, m_details.tone.tint, m_details.tone.accent, header);
    symbol->setObjectName(u"headerIcon"_s);
    row->addWidget(symbol, 0, Qt::AlignTop);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *heading = new WrappedLabel(m_details.heading, header);
    heading->setObjectName(u"heading"_s);
    // The heading can be a movement's own label: as plain text, characters that look like markup
    // are shown as they are.
    heading->setTextFormat(Qt::PlainText);
    AppTheme::headlineMedium().withSize(22).applyTo(heading);
    titles->addWidget(heading);
    auto *subheading = new WrappedLabel(m_details.subheading, header);
    subheading->setObjectName(u"subheading"_s);
    subheading->setTextFormat(Qt::PlainText);
    TextStyle{AppColors::kGrey, 13, QFont::Bold}.applyTo(subheading);
    titles->addWidget(subheading);
    row->addLayout(titles, 1);

    m_closeButton = new QToolButton(header);
    m_closeButton->setObjectName(u"closeIcon"_s);
    m_closeButton->setIcon(AppIcons::icon(u"close"_s, AppColors::kGrey));
    m_closeButton->setIconSize(QSize(22, 22));
    m_closeButton->setFixedSize(40, 40);
    m_closeButton->setToolTip(u"Fermer"_s);
    m_closeButton->setAccessibleName(u"Fermer"_s);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    // Signal to signal: the dialog does not close or hide itself, so without a receiver such as
    // the one present() connects, the button has no effect.
    connect(m_closeButton, &QToolButton::clicked, this, &FinanceDetailsDialog::closeRequested);
    row->addWidget(m_closeButton, 0, Qt::AlignTop);
    return header;
}

QWidget *FinanceDetailsDialog::buildAmount(QWidget *parent)
{
    auto *box = new AmountBox(m_details.tone, parent);
    box->setObjectName(u"amountBox"_s);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(18, 16, 18, 16);
    row->setSpacing(12);
    auto *amount = new QLabel(m_details.amount, box);
    amount->setObjectName(u"amount"_s);
    amount->setTextFormat(Qt::PlainText);
    amount->setTextInteractionFlags(Qt::TextSelectableByMouse);
    amount->setAccessibleName(m_details.amount);
    TextStyle{m_details.tone.accent, 24, AppTheme::kHeaviest}.applyTo(amount);
    row->addWidget(amount, 1);
    auto *status = new FinanceStatusPill(m_details.status, false, box);
    status->setObjectName(u"status"_s);
    row->addWidget(status, 0, Qt::AlignVCenter);
    return box;
}

// Finds the lines among the body's children. They come in the order they were created, which is
// the order of m_details.items.
QList<FinanceDetailLine *> FinanceDetailsDialog::lines() const
{
    return m_body->findChildren<FinanceDetailLine *>();
}

// Reads the title from `dialog` before anything else, so `dialog` must not be null. The radius
// given to the overlay is the one paintEvent() clips with; the two must stay equal for the bar to
// fit the box.
OverlayDialog *FinanceDetailsDialog::present(QWidget *anchor, FinanceDetailsDialog *dialog)
{
    OverlayDialogOptions options;
    options.accessibleName = dialog->details().title;
    options.maximumSize = QSize(kMaxWidth, kMaxHeight);
    options.minimumMargin = 20;
    options.radius = kRadius;
    options.closeOnBarrierClick = true;
    auto *overlay = new OverlayDialog(anchor, dialog, options);
    connect(dialog, &FinanceDetailsDialog::closeRequested, overlay, &OverlayDialog::done);
    overlay->open();
    // Created right after open(), so that the guard's interval counts from the opening.
    new OpeningClickGuard(overlay);
    return overlay;
}

// The scroll area has no side margins, so the body is measured at the dialog's own width. A body
// 400 high gives 405 with the bar. The result is not capped at kMaxHeight; taller content is what
// the scroll area is for.
int FinanceDetailsDialog::heightForWidth(int width) const
{
    const QLayout *bodyLayout = m_body->layout();
    const int bodyHeight = bodyLayout->hasHeightForWidth() ? bodyLayout->totalHeightForWidth(width)
                                                           : bodyLayout->totalSizeHint().height();
    return kAccentHeight + bodyHeight;
}

QSize FinanceDetailsDialog::sizeHint() const
{
    return {kMaxWidth, heightForWidth(kMaxWidth)};
}

void FinanceDetailsDialog::paintEvent(QPaintEvent *)
{
    // The bar follows the rounded top of the dialog box.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.setClipPath(box);
    // The clip rounds the bar's ends: with a radius of 24, it starts about 24 pixels in from each
    // side at the very top and about 9 pixels in at its lower edge, 5 pixels down.
    painter.fillRect(QRect(0, 0, width(), kAccentHeight), m_details.tone.accent);
}

FinanceDetails cashoutDetails(const SelvaneCashout &cashout)
{
    FinanceDetails details;
    details.title = u"Détail du retrait "_s + QString::number(cashout.id);
    details.heading = cashoutTitle(cashout);
    details.subheading = cashoutReference(cashout.id) + u" · "_s + formatDate(cashout.createdAt);
    details.tone = cashoutTone();
    details.amount = formatCfa(cashout.amount);
    details.status = cashout.status;
    // The order here and of the appends below is the order on screen. A cash-out has two to four
    // lines.
    details.items = {
        {u"storefront"_s, u"Établissement"_s, cashout.selvaneName},
        {u"person"_s, u"Demandé par"_s,
         financeAuthorText(cashout.authorName, cashout.authorPhone, u"Compte partenaire"_s)},
    };
    // The number paid to, only when it is not the requester's own.
    const QString recipient = cashout.phone.trimmed();
    // Trimming makes a number of nothing but blanks count as empty, and ignores spaces around
    // either number. Spaces inside still count, so the same number grouped differently gets its
    // own line.
    if (!recipient.isEmpty() && recipient != cashout.authorPhone.trimmed())
        details.items.append({u"smartphone"_s, u"Numéro destinataire"_s, cashout.phone});
    // The date is read only when there is one; without it the line is left out.
    if (cashout.updatedAt)
        details.items.append({u"update"_s, u"Mis à jour"_s, formatDate(*cashout.updatedAt)});
    return details;
}

// Unlike a cash-out, a movement gives the same three lines whatever its data, and its heading is
// its own label.
FinanceDetails movementDetails(const SelvaneMovement &movement)
{
    FinanceDetails details;
    details.title = u"Détail du mouvement "_s + QString::number(movement.id);
    details.heading = movement.label;
    details.subheading = movementReference(movement.id) + u" · "_s + formatDate(movement.createdAt);
    details.tone = movementTone(movement);
    details.amount = movementAmountText(movement);
    details.status = movement.status;
    details.items = {
        {u"storefront"_s, u"Établissement"_s, movement.selvaneName},
        {u"person"_s, u"Auteur"_s,
         financeAuthorText(movement.authorName, movement.authorPhone, u"Système Quenordis"_s)},
        {u"account_balance_wallet"_s, u"Impact sur le solde"_s,
         balanceImpactLabel(movement.availableDelta, movement.reservedDelta)},
    };
    return details;
}
