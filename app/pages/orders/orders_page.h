#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class ActionButton;
class StatusChip;

// The band above the order list: "ACTIVITÉ", "Toutes les commandes" with "Exporter (CSV)", the
// explanation and the four status chips. Any chip, the selected one included, reports its key.
class OrdersHeader : public QWidget
{
    Q_OBJECT

public:
    struct Filter
    {
        QString key;
        QString label;
    };
    static const QList<Filter> kFilters;

    explicit OrdersHeader(const QString &selectedKey, QWidget *parent = nullptr);

    const QList<StatusChip *> &chips() const { return m_chips; }
    ActionButton *exportButton() const { return m_exportButton; }

Q_SIGNALS:
    // A chip was clicked, the selected one included.
    void statusSelected(const QString &key);
    // "Exporter (CSV)": the orders of the filter and search, all pages.
    void exportRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<StatusChip *> m_chips;
    ActionButton *m_exportButton;
};

// The orders page: the header with the status chips, and below it, taking the remaining height, the list
// area the shell gives (its AsyncPage over the orders request, whose content is buildOrdersTable), made
// by `makeListArea` with the parent it is given. A status chip asks for its filter with `statusSelected`,
// "Exporter (CSV)" for the export with `exportRequested`.
class OrdersPage : public QWidget
{
    Q_OBJECT

public:
    OrdersPage(const QString &orderStatus, const std::function<QWidget *(QWidget *parent)> &makeListArea,
               QWidget *parent = nullptr);

    OrdersHeader *header() const { return m_header; }

Q_SIGNALS:
    void statusSelected(const QString &key);
    void exportRequested();

private:
    OrdersHeader *m_header;
};
