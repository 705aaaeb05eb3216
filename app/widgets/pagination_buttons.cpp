/*
 * Builds the controls a pager is assembled from: square buttons that paint themselves and a
 * labelled combo box for the page size. Arrows and unselected pages share one frame routine, which
 * reads hover, focus and enabled state at paint time, and then draw an icon or a number over it.
 * The selected page skips that frame and fills its square instead. Numbers and icons come in
 * through the constructors and have no setters.
 */
#include "widgets/pagination_buttons.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

PaginationButton::PaginationButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button but a mouse click does not give it the focus, so clicking does not
    // bring up the orange ring.
    setFocusPolicy(Qt::TabFocus);
    // Makes Qt repaint on enter and leave; paintFrame reads the hover state only while painting.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PaginationButton::sizeHint() const
{
    return {kSide, kSide};
}

QSize PaginationButton::minimumSizeHint() const
{
    return sizeHint();
}

bool PaginationButton::isHovered() const
{
    return isEnabled() && underMouse();
}

void PaginationButton::paintFrame(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel outline on pixel centres: for a side of 44 it runs
    // from 0.5 to 43.5 and stays crisp.
    const QRectF square = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(hasFocus() ? AppColors::kOrange : AppColors::kBorder, hasFocus() ? 2 : 1));
    painter.setBrush(isHovered() ? AppColors::kNavyTint : AppColors::kWhite);
    painter.drawRoundedRect(square, kRadius, kRadius);
}

PaginationArrow::PaginationArrow(const QString &tooltip, const QString &icon, QWidget *parent)
    : PaginationButton(parent)
    , m_icon(icon)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
}

void PaginationArrow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFrame(painter);
    // Set after the frame is painted, so only the icon fades and the outline keeps its full
    // strength.
    if (!isEnabled())
        painter.setOpacity(0.45);
    const QColor colour = isEnabled() ? AppColors::kNavy : AppColors::kGrey;
    AppIcons::paint(painter, QRectF(rect()).adjusted(11, 11, -11, -11), m_icon, colour);
}

PaginationPage::PaginationPage(qint64 number, bool selected, QWidget *parent)
    : PaginationButton(parent)
    , m_number(number)
{
    setText(QString::number(number));
    // The selected state is what assistive tools read; the page on show cannot be pressed.
    setCheckable(true);
    // Must follow setCheckable, since a button that is not checkable ignores setChecked. The empty
    // nextCheckState then keeps clicks from changing this state.
    setChecked(selected);
    setAccessibleName(selected ? u"Page %1, sélectionnée"_s.arg(number)
                               : u"Aller à la page %1"_s.arg(number));
    if (selected) {
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::NoFocus);
        // Mouse events pass to the widget beneath, and without a focus policy the keyboard skips
        // this button too.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void PaginationPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont numberFont = font();
    numberFont.setPixelSize(14);
    if (isSelected()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::kNavy);
        painter.drawRoundedRect(rect(), kRadius, kRadius);
        numberFont.setWeight(QFont::Weight(AppTheme::kHeaviest));
        painter.setPen(AppColors::kWhite);
    } else {
        paintFrame(painter);
        numberFont.setWeight(QFont::Bold);
        painter.setPen(AppColors::kInk);
    }
    painter.setFont(numberFont);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

const QList<int> PageSizeSelector::kChoices = {10, 20, 50};

PageSizeSelector::PageSizeSelector(int pageSize, QWidget *parent)
    : QWidget(parent)
    , m_combo(new QComboBox(this))
{
    auto *label = new QLabel(u"Par page"_s, this);
    AppTheme::bodyMedium().withWeight(QFont::DemiBold).applyTo(label);

    for (const int choice : kChoices)
        m_combo->addItem(QString::number(choice), choice);
    // indexOf gives -1 for a size that is not offered, and max turns it into the first entry: 50
    // selects index 2, 25 falls back to index 0, which shows 10.
    m_combo->setCurrentIndex(std::max(0, int(kChoices.indexOf(pageSize))));
    m_combo->setAccessibleName(u"Par page"_s);
    m_combo->setFixedHeight(44);
    m_combo->setCursor(Qt::PointingHandCursor);
    m_combo->setStyleSheet(u"QComboBox { border-radius: 12px; padding: 0 36px 0 14px; font-weight: 700; }"
                           "QComboBox:focus { padding: 0 35px 0 13px; }"
                           "QComboBox QAbstractItemView { border-radius: 12px; }"_s);
    // activated comes from the user's choice, not from setCurrentIndex, so code that sets the
    // index triggers no reload.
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
