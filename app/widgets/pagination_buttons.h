#pragma once

#include <QAbstractButton>
#include <QWidget>

// The pagers' buttons and their page-size choice.

// The 44 × 44 square of the pager's buttons: outlined with radius 12, a soft fill under the pointer and
// an orange ring for keyboard focus. Subclasses draw what stands inside.
class PaginationButton : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kSide = 44;
    static constexpr qreal kRadius = 12;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    explicit PaginationButton(QWidget *parent);

    // Paints the outlined square; gives the painter ready for the content.
    void paintFrame(QPainter &painter) const;
    bool isHovered() const;
};

// A pager arrow: an icon button leading to the previous or next page (its pager disables it where there is
// none). The tooltip text is also its accessible name. Shared with the finance lists' small pager.
class PaginationArrow : public PaginationButton
{
    Q_OBJECT

public:
    PaginationArrow(const QString &tooltip, const QString &icon, QWidget *parent = nullptr);

    QString iconName() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
};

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

class QComboBox;

// "Par page" and a drop-down of 10, 20 and 50 rows per page.
class PageSizeSelector : public QWidget
{
    Q_OBJECT

public:
    static const QList<int> kChoices;

    explicit PageSizeSelector(int pageSize, QWidget *parent = nullptr);

    // The size on show: the current one when it is a choice, else 10.
    int shownSize() const;
    QComboBox *comboBox() const { return m_combo; }

Q_SIGNALS:
    // A size was chosen, the one on show included.
    void pageSizeChanged(int pageSize);

private:
    QComboBox *m_combo;
};
