#pragma once

#include <QWidget>

// The navy half of the wide sign-in page: the logo, the product's promise and a note on the secure
// connection, the two free spaces sharing the height equally.
class LoginBrandPanel : public QWidget
{
    Q_OBJECT

public:
    explicit LoginBrandPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
