/*
 * Shows one order between a fixed header and fixed actions, and runs its validation. The
 * constructor builds the three parts; present() puts the dialog in an overlay and ties
 * closeRequested() to the overlay's done(). The validation button and its shortcut go through
 * validateOrder() to the coroutine runValidation(), which awaits the validator, then shows the
 * failure or asks to close. m_submitting blocks closing and a second validation while one runs,
 * and m_dismissed lets closeRequested() go out once at most. The selector, error label and
 * validation button exist only with a validator; their pointers stay null otherwise.
 */
#include "pages/shell/order_details_dialog.h"

#include "data/selvane_api_exception.h"
#include "pages/formatting.h"
#include "pages/shell/order_detail_line.h"
#include "pages/shell/order_dialog_keys.h"
#include "pages/shell/order_status_summary.h"
#include "pages/statuses.h"
#include "pages/ticket/kitchen_ticket_button.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/horizontal_divider.h"
#include "widgets/icon_badge.h"
#include "widgets/overlay_dialog.h"
#include "widgets/scroll_safe_combo_box.h"
#include "widgets/wrapped_label.h"

#include <QAccessible>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSpacing = 24;
// Between the header and the status summary, and below the last line of the body.
constexpr int kHeaderGap = 20;
constexpr int kBodyBottomGap = 14;

} // namespace

// A position in this list is also the index of the entry in the selector. The default of 30 has to
// stay in it, or the selector would start with nothing selected.
const QList<int> OrderDetailsDialog::kPreparationChoices = {10, 15, 20, 30, 45, 60, 90};

OrderDetailsDialog::OrderDetailsDialog(const SelvaneOrder &order, bool isAlert, OrderValidator validator,
                                       QWidget *parent)
    : QWidget(parent)
    , m_order(order)
    , m_isAlert(isAlert)
    , m_validator(std::move(validator))
{
    setAccessibleName(accessibleTitle(order));

    // The header and the actions stay in view; only the body between them scrolls, so that "Valider la
    // commande" and "Fermer" are in reach in the smallest window. Each part is made where it stays.
    auto *layout = new QVBoxLayout(this);
    // The top margin leaves room for the bar drawn by paintEvent(); heightForWidth() adds the same
    // height.
    layout->setContentsMargins(0, kAccentHeight, 0, 0);
    layout->setSpacing(0);
    m_header = buildHeader(this);
    m_header->setContentsMargins(kSpacing, kSpacing, kSpacing, kHeaderGap);
    layout->addWidget(m_header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"bodyScroll"_s);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidgetResizable(true);
    m_body = new QWidget;
    // setWidget() takes ownership of the body and turns its background filling on, so switching
    // that off has to come after this call.
    m_scroll->setWidget(m_body);
    m_body->setAutoFillBackground(false); // the dialog's white box shows through
    layout->addWidget(m_scroll, 1);

    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(kSpacing, 0, kSpacing, kBodyBottomGap);
    body->setSpacing(0);
    m_summary = new OrderStatusSummary(order, isAlert, RingtoneTrouble::None, m_body);
    body->addWidget(m_summary);
    body->addSpacing(20);
    auto *heading = new QLabel(u"INFORMATIONS DE LA COMMANDE"_s, m_body);
    TextStyle{AppColors::kGrey, 11, AppTheme::kHeaviest, 0.6}.applyTo(heading);
    body->addWidget(heading);
    body->addSpacing(12);
    body->addWidget(buildInformation(m_body));
    // Takes up spare height, so the lines stay together at the top when the body is shorter than
    // the view.
    body->addStretch(1);

    m_actions = buildActions(this);
    layout->addWidget(m_actions);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Comes last because buildActions() creates the selector and the button, and only with a
    // validator; the key installer uses both pointers at once.
    if (m_validator)
        installOrderDialogKeys(this, m_preparationSelector, m_validateButton);
}

// Reaches the ticket only: the selector and m_preparationMinutes, which a validation would send,
// stay as they are.
void OrderDetailsDialog::setKnownPreparationMinutes(int minutes)
{
    m_ticketButton->setPreparationMinutes(minutes);
}

// Minutes that are not among the choices are ignored. The value is stored here because
// setCurrentIndex() does not emit activated(), the signal the selector's handler listens to. For
// 45 the index is 4, the fifth entry.
void OrderDetailsDialog::choosePreparationMinutes(int minutes)
{
    const int index = int(kPreparationChoices.indexOf(minutes));
    if (index < 0)
        return;
    m_preparationMinutes = minutes;
    if (m_preparationSelector)
        m_preparationSelector->setCurrentIndex(index);
}

// The summary works out its content once, in its constructor, so a new trouble needs a new
// summary. A pointer obtained earlier from statusSummary() is no longer valid after a change.
void OrderDetailsDialog::setRingtoneTrouble(RingtoneTrouble trouble)
{
    if (trouble == m_ringtoneTrouble)
        return;
    m_ringtoneTrouble = trouble;
    auto *summary = new OrderStatusSummary(m_order, m_isAlert, trouble, m_body);
    // replaceWidget() returns the layout item of the old summary, which the caller must delete.
    // The old widget itself survives that and is deleted on the next line, while m_summary takes
    // the new one.
    delete m_body->layout()->replaceWidget(m_summary, summary);
    delete std::exchange(m_summary, summary);
}

QString OrderDetailsDialog::accessibleTitle(const SelvaneOrder &order)
{
    return u"Détail de la commande "_s + order.code();
}

QWidget *OrderDetailsDialog::buildHeader(QWidget *parent)
{
    // The title and the icon announce a new order only for an alert that is still pending, while
    // the colours depend on pending alone. An alert whose order is already validated thus gets the
    // plain title on navy.
    const bool pending = m_order.isPendingValidation();
    const bool announcing = m_isAlert && pending;

    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);

    auto *badge = new IconBadge(announcing ? u"notifications_active"_s : u"receipt_long"_s, 48, 14, 26,
                                pending ? AppColors::kOrangeTint : AppColors::kNavyTint,
                                pending ? AppColors::kOrange : AppColors::kNavy, header);
    badge->setObjectName(u"headerIcon"_s);
    row->addWidget(badge, 0, Qt::AlignTop);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *title =
        new WrappedLabel(announcing ? u"Nouvelle commande à valider"_s : u"Détail de la commande"_s, header);
    title->setObjectName(u"title"_s);
    AppTheme::headlineMedium().applyTo(title);
    titles->addWidget(title);
    auto *subtitle = new QLabel(orderReference(m_order) + u" · "_s + formatDate(m_order.createdAt), header);
    subtitle->setObjectName(u"subtitle"_s);
    subtitle->setTextFormat(Qt::PlainText);
    AppTheme::bodyMedium().withWeight(QFont::Bold).applyTo(subtitle);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);

    m_closeIcon = new QToolButton(header);
    m_closeIcon->setObjectName(u"closeIcon"_s);
    m_closeIcon->setIcon(AppIcons::icon(u"close"_s, AppColors::kGrey));
    m_closeIcon->setIconSize(QSize(22, 22));
    m_closeIcon->setFixedSize(40, 40);
    m_closeIcon->setToolTip(u"Fermer"_s);
    m_closeIcon->setAccessibleName(u"Fermer"_s);
    m_closeIcon->setCursor(Qt::PointingHandCursor);
    connect(m_closeIcon, &QToolButton::clicked, this, &OrderDetailsDialog::requestClose);
    row->addWidget(m_closeIcon, 0, Qt::AlignTop);
    return header;
}

QWidget *OrderDetailsDialog::buildInformation(QWidget *parent)
{
    auto *lines = new QWidget(parent);
    auto *column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto add = [&](const QString &icon, const QString &label, const QString &value) {
        auto *line = new OrderDetailLine(icon, label, value, lines);
        // The label doubles as object name, so a line can be found by its label with findChild().
        line->setObjectName(label);
        column->addWidget(line);
    };
    add(u"storefront"_s, u"Établissement"_s, m_order.selvaneName);
    add(u"person"_s, u"Client"_s, orderClientText(m_order));
    // Without a number the phone line is left out, whereas an empty establishment name keeps its
    // line and shows the placeholder.
    if (!m_order.customerPhone.isEmpty())
        add(u"phone"_s, u"Téléphone"_s, m_order.customerPhone);
    add(u"payments"_s, u"Montant"_s, formatCfa(m_order.foodOrderAmount));
    add(u"account_balance_wallet"_s, u"Montant net"_s, formatCfa(m_order.netAmount));
    add(u"credit_card"_s, u"Paiement"_s, paymentLabel(m_order));
    return lines;
}

// The ticket and close buttons are made with or without a validator, so
// setKnownPreparationMinutes() and setSubmitting() use them without a null check.
QWidget *OrderDetailsDialog::buildActions(QWidget *parent)
{
    auto *area = new QWidget(parent);
    area->setObjectName(u"actions"_s);
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(kSpacing, 0, kSpacing, kSpacing);
    column->setSpacing(0);
    // Marks where the scrolled body ends.
    column->addWidget(new HorizontalDivider(area));
    column->addSpacing(14);
    if (m_validator) {
        buildValidation(area, column);
        column->addSpacing(6);
    }
    // For the kitchen, before and after validation alike.
    m_ticketButton = new KitchenTicketButton(m_order, area);
    column->addWidget(m_ticketButton);
    column->addSpacing(6);
    m_closeButton = new ActionButton(u"Fermer"_s, ActionButton::Variant::Outlined, area);
    m_closeButton->setObjectName(u"closeButton"_s);
    m_closeButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_closeButton, &QPushButton::clicked, this, &OrderDetailsDialog::requestClose);
    column->addWidget(m_closeButton);
    return area;
}

void OrderDetailsDialog::buildValidation(QWidget *area, QVBoxLayout *column)
{
    auto *selectorLabel = new QLabel(u"Temps de préparation"_s, area);
    AppTheme::bodyMedium().withSize(12).withWeight(QFont::Bold).applyTo(selectorLabel);
    column->addWidget(selectorLabel);
    column->addSpacing(6);
    // The body scrolls: the wheel must not change the time on its way.
    m_preparationSelector = new ScrollSafeComboBox(area);
    m_preparationSelector->setObjectName(u"preparationSelector"_s);
    m_preparationSelector->setAccessibleName(u"Temps de préparation"_s);
    m_preparationSelector->setCursor(Qt::PointingHandCursor);
    // Each entry carries its minutes as item data, so the handler below reads a number instead of
    // parsing the text.
    for (const int minutes : kPreparationChoices)
        m_preparationSelector->addItem(QString::number(minutes) + u" minutes"_s, minutes);
    m_preparationSelector->setCurrentIndex(int(kPreparationChoices.indexOf(m_preparationMinutes)));
    selectorLabel->setBuddy(m_preparationSelector);
    // activated() is sent for a choice made by the user, and the arrow shortcuts emit it
    // themselves, so both arrive here. An index without data leaves the minutes unchanged.
    connect(m_preparationSelector, &QComboBox::activated, this, [this](int index) {
        const QVariant minutes = m_preparationSelector->itemData(index);
        if (minutes.isValid())
            m_preparationMinutes = minutes.toInt();
    });
    column->addWidget(m_preparationSelector);

    m_errorLabel = new WrappedLabel(area);
    m_errorLabel->setObjectName(u"errorMessage"_s);
    AppTheme::bodyMedium().withColor(AppColors::kRed).withWeight(QFont::Bold).applyTo(m_errorLabel);
    m_errorLabel->setTextFormat(Qt::PlainText); // the backend's message, as sent
    m_errorLabel->setContentsMargins(0, 10, 0, 0);
    // A hidden widget takes no room in the layout, so the label and its top margin add height only
    // when there is a message.
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);
    column->addSpacing(14);

    m_validateButton = new ActionButton(u"Valider la commande"_s, ActionButton::Variant::Filled, area);
    m_validateButton->setObjectName(u"validateButton"_s);
    m_validateButton->setIconName(u"check"_s);
    m_validateButton->setColors(AppColors::kOrange, AppColors::kWhite);
    m_validateButton->setMinimumHeight(52);
    m_validateButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_validateButton, &QPushButton::clicked, this, &OrderDetailsDialog::validateOrder);
    column->addWidget(m_validateButton);
}

OrderDetailsDialog *OrderDetailsDialog::present(QWidget *anchor, const SelvaneOrder &order, bool isAlert,
                                                OrderValidator validator)
{
    OverlayDialogOptions options;
    options.accessibleName = accessibleTitle(order);
    options.maximumSize = QSize(kMaxWidth, kMaxHeight);
    options.minimumMargin = 20;
    options.radius = kRadius;
    // The value is alpha, red, green, blue: B3 is 179 of 255, so the barrier is about 70 % opaque.
    options.barrierColor = QColor::fromRgba(0xB3051633);
    options.closeOnBarrierClick = false;
    auto *overlay = new OverlayDialog(anchor, options);
    auto *dialog = new OrderDetailsDialog(order, isAlert, std::move(validator), overlay->frame());
    overlay->setContent(dialog);
    // Only the dialog decides when it may close (not while a validation runs).
    overlay->setClosable(false);
    // Connected before the overlay opens, so that no request to close can go unheard.
    connect(dialog, &OrderDetailsDialog::closeRequested, overlay, &OverlayDialog::done);
    overlay->open();
    return dialog;
}

// Measures the layouts of the three parts, so each part must have one. The body is asked directly,
// because the size hint of a scroll area is capped whatever it contains. The outer layout has no
// side margins, so each part gets the full width, and the total variants include margins set on
// the widget itself, as on the header. Parts of 90, 400 and 200 give 6 + 90 + 400 + 200 = 696.
int OrderDetailsDialog::heightForWidth(int width) const
{
    // The whole body unscrolled, between the header and the actions.
    const auto heightOf = [width](const QWidget *part) {
        const QLayout *layout = part->layout();
        return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                           : layout->totalSizeHint().height();
    };
    return kAccentHeight + heightOf(m_header) + heightOf(m_body) + heightOf(m_actions);
}

QSize OrderDetailsDialog::sizeHint() const
{
    return {kMaxWidth, heightForWidth(kMaxWidth)};
}

void OrderDetailsDialog::paintEvent(QPaintEvent *)
{
    // The accent bar follows the rounded top of the dialog box.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    // The bar is lower than the corner radius, 6 against 24, so without the clip its square ends
    // would stick out of the rounded corners.
    painter.setClipPath(box);
    const QColor accent = m_order.isPendingValidation() ? AppColors::kOrange : orderAccentColor(m_order);
    painter.fillRect(QRect(0, 0, width(), kAccentHeight), accent);
}

void OrderDetailsDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // A ringing alert is dismissed on purpose only ("Fermer" or the close icon): a stray key press
        // must not silence an order that is never announced again.
        if (!m_isAlert)
            requestClose();
        // Accepted even when nothing closes: an ignored Escape would travel on to the parent
        // widgets.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Shared by the close icon, the close button and Escape. A request made during a validation is
// dropped, not kept for later. m_dismissed is set before the signal, so a slot that leads back
// here finds the door shut.
void OrderDetailsDialog::requestClose()
{
    if (m_submitting || m_dismissed)
        return;
    m_dismissed = true;
    Q_EMIT closeRequested();
}

void OrderDetailsDialog::validateOrder()
{
    // The keyboard shortcut calls this directly, whatever the state of the button, so the checks
    // have to be here.
    if (!m_validator || m_submitting || m_dismissed)
        return;
    // Nobody awaits the task: a QCoro task starts at once and runs on when its handle is dropped.
    // runValidation() therefore has to catch the validator's exceptions itself.
    runValidation();
}

QCoro::Task<void> OrderDetailsDialog::runValidation()
{
    QPointer<OrderDetailsDialog> self(this);
    setSubmitting(true, {});
    const OrderValidator validator = m_validator; // the dialog may be gone when the answer comes
    std::optional<QString> failure;
    try {
        co_await validator(m_preparationMinutes);
    } catch (...) {
        // Only the text is kept here; it is shown after the check that the dialog still exists.
        failure = failureText(std::current_exception(), u"La validation a échoué. Réessayez."_s);
    }
    // self has to be tested first, since m_dismissed is a member and can be read only while the
    // dialog lives.
    if (!self || m_dismissed)
        co_return;
    if (failure) {
        // Enables the controls again with the chosen time untouched, so the merchant can retry.
        setSubmitting(false, *failure);
        co_return;
    }
    // Closing first: the shell stops the ringing, then reloads and confirms. Still submitting until gone.
    m_dismissed = true;
    // A slot may delete the dialog during this signal, hence the second look at self before
    // validated() is sent.
    Q_EMIT closeRequested();
    if (self)
        Q_EMIT validated();
}

// Starting passes an empty message, which clears the previous failure; failing passes false with
// the text. The validation widgets are checked for null because they depend on the validator.
void OrderDetailsDialog::setSubmitting(bool submitting, const QString &errorMessage)
{
    const bool changed = submitting != m_submitting;
    m_submitting = submitting;
    m_errorMessage = errorMessage;
    m_closeIcon->setEnabled(!submitting);
    m_closeButton->setEnabled(!submitting);
    if (m_preparationSelector)
        m_preparationSelector->setEnabled(!submitting);
    if (m_validateButton)
        m_validateButton->setBusy(submitting, u"Validation en cours…"_s);
    if (m_errorLabel) {
        m_errorLabel->setText(errorMessage);
        m_errorLabel->setAccessibleName(errorMessage);
        m_errorLabel->setVisible(!errorMessage.isEmpty());
        if (!errorMessage.isEmpty()) {
            // Sent once the label has its text and is visible, so that a screen reader announces
            // the failure without the focus moving there.
            QAccessibleEvent announcement(m_errorLabel, QAccessible::Alert);
            QAccessible::updateAccessibility(&announcement);
        }
    }
    // Emitted last and only on a real change, so a slot finds the state, the message and the
    // controls already in agreement.
    if (changed)
        Q_EMIT submittingChanged(submitting);
}
