#include "pages/establishments/establishments_page.h"

#include "pages/establishments/business_card.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/eyebrow.h"
#include "widgets/inline_empty.h"
#include "widgets/page_scroll.h"
#include "widgets/panel.h"
#include "widgets/wrap_layout.h"
#include "widgets/wrapped_label.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

EstablishmentsPage::EstablishmentsPage(const QList<SelvaneEstablishment> &establishments, QWidget *parent)
    : QWidget(parent)
{
    // Every widget is made where it stays: the scroll area first, then its content inside it.
    PageScroll *scroll = PageScroll::filling(this);
    auto *content = new QWidget(scroll->childParent());
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(new Eyebrow(u"BUSINESS"_s, content));
    layout->addSpacing(6);
    auto *title = new WrappedLabel(u"Vos établissements"_s, content);
    AppTheme::displaySmall().applyTo(title);
    layout->addWidget(title);
    layout->addSpacing(6);
    auto *intro =
        new WrappedLabel(u"Établissements réellement affectés à votre compte Quenordis."_s, content);
    AppTheme::bodyMedium().applyTo(intro);
    layout->addWidget(intro);
    layout->addSpacing(26);

    if (establishments.isEmpty()) {
        m_emptyNotice =
            new InlineEmpty(u"storefront"_s, u"Aucun établissement affecté"_s,
                            u"Contactez Quenordis pour rattacher un établissement à votre compte."_s);
        layout->addWidget(new Panel(m_emptyNotice, 0, content));
    } else {
        auto *grid = new QWidget(content);
        auto *cards =
            new WrapLayout(ColumnRule({{kThreeColumnsFrom, 3}, {kTwoColumnsFrom, 2}}), kCardSpacing, grid);
        for (const SelvaneEstablishment &establishment : establishments) {
            auto *card = new BusinessCard(establishment, grid);
            cards->addWidget(card);
            m_cards.append(card);
        }
        layout->addWidget(grid);
    }
    scroll->setChild(content);
}
