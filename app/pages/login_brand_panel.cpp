/*
 * Lays out the brand column and paints its background by hand. The constructor stacks the logo,
 * the headline, a sentence and the connection note, with equal stretches above and below the two
 * texts. paintEvent fills the navy and draws circles around the bottom-right corner, and the child
 * widgets appear over them.
 */
#include "pages/login_brand_panel.h"

#include "pages/selvane_logo.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/icon_label.h"
#include "widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The maximum width keeps the lines short on a wide panel, and the plain format shows markup
// characters literally.
QLabel *wrappedLabel(const QString &text, const TextStyle &style, int maximumWidth)
{
    auto *label = new WrappedLabel(text);
    style.applyTo(label);
    label->setMaximumWidth(maximumWidth);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

LoginBrandPanel::LoginBrandPanel(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(64, 52, 64, 48);
    layout->setSpacing(0);

    layout->addWidget(new SelvaneLogo(true), 0, Qt::AlignLeft);
    layout->addStretch(1);
    layout->addWidget(wrappedLabel(u"Pilotez votre activité depuis un espace unique."_s,
                                   TextStyle{AppColors::kWhite, 46, AppTheme::kHeaviest, -1.2}, 570));
    layout->addSpacing(20);
    layout->addWidget(
        wrappedLabel(u"Commandes, établissements et finances sont synchronisés directement avec Quenordis."_s,
                     TextStyle{AppColors::kLightBlue, 18, 500}, 520));
    layout->addStretch(1);

    auto *secure = new QHBoxLayout;
    secure->setSpacing(10);
    secure->addWidget(new IconLabel(u"lock"_s, 18, AppColors::kLightBlue));
    auto *secureText = new QLabel(u"Connexion sécurisée à l’API Quenordis"_s);
    TextStyle{AppColors::kLightBlue, 14, 600}.applyTo(secureText);
    secure->addWidget(secureText);
    secure->addStretch();
    layout->addLayout(secure);
}

void LoginBrandPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::kNavy);
    // Quiet rings in a lighter navy, out of the way of the texts, give the surface some depth.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QPointF corner(width(), height());
    // The shares are radii relative to the height: 160, 248 and 336 for a panel 800 high. With the
    // centre on the corner, no more than the upper-left quarter of a ring falls inside the widget.
    for (const qreal share : {0.2, 0.31, 0.42}) {
        painter.setPen(QPen(QColor::fromRgba(0x261A4F8F), 2));
        painter.drawEllipse(corner, height() * share, height() * share);
    }
    painter.setPen(Qt::NoPen);
    // The leading byte is the alpha: 0x1A is 26 of 255, about a tenth, so the navy shows through
    // the disc.
    painter.setBrush(QColor::fromRgba(0x1A1A4F8F));
    painter.drawEllipse(corner, height() * 0.2, height() * 0.2);
}
