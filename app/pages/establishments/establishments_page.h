#pragma once

#include "data/selvane_establishment.h"

#include <QList>
#include <QWidget>

class BusinessCard;
class InlineEmpty;

// The establishments attached to the account, as cards: three to a line from 950 wide, two from 600,
// else one, 16 apart; a notice when there is none. Inside its own page scroll; no controls.
class EstablishmentsPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kThreeColumnsFrom = 950;
    static constexpr int kTwoColumnsFrom = 600;
    static constexpr int kCardSpacing = 16;

    explicit EstablishmentsPage(const QList<SelvaneEstablishment> &establishments, QWidget *parent = nullptr);

    // In the order of the list.
    const QList<BusinessCard *> &cards() const { return m_cards; }
    // The notice of an empty list, else null.
    InlineEmpty *emptyNotice() const { return m_emptyNotice; }

private:
    QList<BusinessCard *> m_cards;
    InlineEmpty *m_emptyNotice = nullptr;
};
