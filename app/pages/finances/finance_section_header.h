#pragma once

#include <QString>
#include <QWidget>

class StatusPill;

// The head of a finance list: the icon in a navy-tinted square, the title, and a pill with the count
// of the whole list.
class FinanceSectionHeader : public QWidget
{
    Q_OBJECT

public:
    FinanceSectionHeader(const QString &icon, const QString &title, const QString &count,
                         QWidget *parent = nullptr);

    StatusPill *countPill() const { return m_count; }

private:
    StatusPill *m_count;
};
