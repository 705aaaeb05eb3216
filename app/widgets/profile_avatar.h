#pragma once

#include <QWidget>

// One or two upper-case initials of a name, or "P" when the name is blank.
QString initials(const QString &name);

// The round navy avatar of the profile menu, showing the initials of a name in white.
class ProfileAvatar : public QWidget
{
    Q_OBJECT

public:
    ProfileAvatar(const QString &name, int radius, QWidget *parent = nullptr);

    const QString &initialsText() const { return m_initials; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_initials;
    int m_radius;
};
