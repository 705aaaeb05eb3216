#pragma once

#include <QLayout>

// Lays out one item as a column at most `maximumWidth` wide, centred horizontally inside the layout's
// margins and aligned to the top (or centred vertically). The item gets the full width up to that
// limit and the height it asks for at that width (all of the height if it expands vertically).
class CenteredColumnLayout : public QLayout
{
    Q_OBJECT

public:
    explicit CenteredColumnLayout(QWidget *parent = nullptr);
    ~CenteredColumnLayout() override;

    void setMaximumColumnWidth(int width);
    int maximumColumnWidth() const { return m_maximumWidth; }
    void setVerticalAlignment(Qt::Alignment alignment);

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    int columnWidth(int available) const;
    int itemHeight(int width) const;

    QLayoutItem *m_item = nullptr;
    int m_maximumWidth = QWIDGETSIZE_MAX;
    Qt::Alignment m_verticalAlignment = Qt::AlignTop;
};
