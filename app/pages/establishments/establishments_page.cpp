#include "pages/establishments/establishments_page.h"

#include "pages/establishments/business_card.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/eyebrow.h"
#include "widgets/inline_empty.h"
#include "widgets/page_scroll.h"
#include "widgets/panel.h"
#include "widgets/wrap_layout.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

EstablishmentsPage::EstablishmentsPage(const QList<SelvaneEstablishment> &establishments, QWidget *parent)
    : QWidget(parent)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(new Eyebrow(u"BUSINESS"_s, content));
    layout->addSpacing(6);
    auto *title = new QLabel(u"Vos établissements"_s, content);
    AppTheme::displaySmall().applyTo(title);
    title->setWordWrap(true);
    layout->addWidget(title);
    layout->addSpacing(6);
    auto *intro = new QLabel(u"Établissements réellement affectés à votre compte Quenordis."_s, content);
    AppTheme::bodyMedium().applyTo(intro);
    intro->setWordWrap(true);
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

    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(new PageScroll(content, this));
}
