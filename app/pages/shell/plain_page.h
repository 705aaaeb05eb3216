#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

struct SelvaneEstablishment;
struct SelvaneFinances;
struct SelvaneProfile;

// A simple page for the parts of the portal that have no page of their own yet: its overline, its
// title and a panel of plain facts from the loaded record, in a page scroll.
class PlainPage : public QWidget
{
    Q_OBJECT

public:
    PlainPage(const QString &eyebrow, const QString &title, const QStringList &facts,
              QWidget *parent = nullptr);

    const QStringList &facts() const { return m_facts; }

    static PlainPage *forFinances(const SelvaneFinances &finances);
    static PlainPage *forEstablishments(const QList<SelvaneEstablishment> &establishments);
    static PlainPage *forProfile(const SelvaneProfile &profile);

private:
    QStringList m_facts;
};
