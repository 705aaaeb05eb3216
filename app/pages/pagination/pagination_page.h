#pragma once

#include "pages/pagination/pagination_button.h"

// One page number: filled navy when it is the page shown (and then inert), outlined otherwise.
// Accessible as "Page n, sélectionnée" or "Aller à la page n".
class PaginationPage : public PaginationButton
{
    Q_OBJECT

public:
    PaginationPage(qint64 number, bool selected, QWidget *parent = nullptr);

    qint64 number() const { return m_number; }
    bool isSelected() const { return isChecked(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override {}

private:
    qint64 m_number;
};
