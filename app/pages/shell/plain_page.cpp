/*
 * Builds a scrollable page of plain text: an eyebrow, a heading and a panel with one label per
 * fact. The three factories turn a record into a list of French strings and pass it to the
 * constructor, which lays them out and keeps a copy in m_facts. Nothing is read from the record
 * after that, so changed data needs a new page.
 */
#include "pages/shell/plain_page.h"

#include "data/selvane_models.h"
#include "pages/formatting.h"
#include "theme/app_theme.h"
#include "widgets/eyebrow.h"
#include "widgets/page_scroll.h"
#include "widgets/panel.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString count(qsizetype number, const QString &noun)
{
    // The noun brings its own "(s)", so singular and plural look alike: 1 gives "1 retrait(s)" and
    // 0 gives "0 retrait(s)".
    return QString::number(number) + u' ' + noun;
}

QString orNotGiven(const QString &value)
{
    return value.isEmpty() ? u"Non renseigné"_s : value;
}

} // namespace

PlainPage::PlainPage(const QString &eyebrow, const QString &title, const QStringList &facts, QWidget *parent)
    : QWidget(parent)
    , m_facts(facts)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new Eyebrow(eyebrow));
    column->addSpacing(8);
    auto *heading = new QLabel(title);
    AppTheme::displaySmall().applyTo(heading);
    column->addWidget(heading);
    column->addSpacing(24);

    auto *factList = new QWidget;
    auto *factColumn = new QVBoxLayout(factList);
    factColumn->setContentsMargins(0, 0, 0, 0);
    factColumn->setSpacing(10);
    for (const QString &fact : facts) {
        auto *line = new QLabel(fact);
        AppTheme::bodyLarge().applyTo(line);
        // Long facts break onto further lines instead of widening the page.
        line->setWordWrap(true);
        factColumn->addWidget(line);
    }
    column->addWidget(new Panel(factList));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageScroll(content));
}

PlainPage *PlainPage::forFinances(const SelvaneFinances &finances)
{
    QStringList facts{count(finances.movements.size(), u"mouvement(s)"_s),
                      count(finances.cashouts.size(), u"retrait(s)"_s)};
    // The balances are left out entirely without this right, so the list has two facts or four,
    // with the counts first in both cases.
    if (finances.canViewFinances) {
        facts << u"Disponible : "_s + formatCfa(finances.availableBalance)
              << u"À venir : "_s + formatCfa(finances.pendingBalance);
    }
    return new PlainPage(u"FINANCES"_s, u"Finances"_s, facts);
}

PlainPage *PlainPage::forEstablishments(const QList<SelvaneEstablishment> &establishments)
{
    // An empty list gives two facts that both start with 0.
    qsizetype active = 0;
    for (const SelvaneEstablishment &establishment : establishments)
        active += establishment.isActive ? 1 : 0;
    return new PlainPage(u"BUSINESS"_s, u"Établissements"_s,
                         {count(establishments.size(), u"établissement(s)"_s), count(active, u"actif(s)"_s)});
}

PlainPage *PlainPage::forProfile(const SelvaneProfile &profile)
{
    return new PlainPage(
        u"PARAMÈTRES"_s, u"Mon profil"_s,
        {u"Nom : "_s + orNotGiven(profile.name), u"Téléphone : "_s + orNotGiven(profile.phone),
         u"E-mail : "_s + orNotGiven(profile.email), u"Zone : "_s + orNotGiven(profile.zone)});
}
