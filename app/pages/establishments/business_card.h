#pragma once

#include "data/selvane_account.h"
#include "widgets/panel.h"

class QLabel;
class StatusPill;

// One establishment of the account as a card: its state, name, cuisine (or kind), address, number of
// orders and the account's role there. The width comes from the grid that holds it. Stateless.
class BusinessCard : public Panel
{
    Q_OBJECT

public:
    explicit BusinessCard(const SelvaneEstablishment &establishment, QWidget *parent = nullptr);

    // "Propriétaire" for exactly "owner", "Équipe" for any other role.
    static QString roleText(const QString &role);

    StatusPill *statePill() const { return m_statePill; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *detailLabel() const { return m_detail; }
    QLabel *addressLabel() const { return m_address; }
    QLabel *ordersLabel() const { return m_orders; }
    QLabel *roleLabel() const { return m_role; }

private:
    StatusPill *m_statePill;
    QLabel *m_name;
    QLabel *m_detail;
    QLabel *m_address;
    QLabel *m_orders;
    QLabel *m_role;
};
