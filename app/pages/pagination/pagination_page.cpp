/*
 * Draws one page number, either as a filled square or inside the shared frame. Whether it is
 * selected is settled in the constructor, which also takes the selected button out of mouse and
 * keyboard use. A click never alters the checked state, so moving the selection means building new
 * buttons or calling setChecked from outside.
 */
#include "pages/pagination/pagination_page.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"

#include <QPainter>

using namespace Qt::StringLiterals;

PaginationPage::PaginationPage(qint64 number, bool selected, QWidget *parent)
    : PaginationButton(parent)
    , m_number(number)
{
    setText(QString::number(number));
    // The selected state is what assistive tools read; the page on show cannot be pressed.
    setCheckable(true);
    setChecked(selected);
    setAccessibleName(selected ? u"Page %1, sélectionnée"_s.arg(number)
                               : u"Aller à la page %1"_s.arg(number));
    if (selected) {
        // These undo the hand cursor and tab focus set by the base constructor.
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void PaginationPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont numberFont = font();
    numberFont.setPixelSize(14);
    // The filled square has no outline, so it covers the whole rectangle without the half-pixel
    // inset or the focus ring.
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
