#pragma once

#include "data/selvane_profile.h"

#include <QWidget>

class ProfileMenuEntry;

// The popup of the top bar's profile button: a header with the avatar, the display name and the phone
// number, then "Mon profil" and "Se déconnecter". Choosing an entry closes the menu and reports its
// value ("profile" or "logout"); closing it otherwise reports nothing. It deletes itself once closed.
class ProfileMenu : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 272;
    static constexpr int kMaximumWidth = 288;
    static constexpr int kOffsetBelowAnchor = 8;
    static constexpr int kRadius = 18;
    static constexpr int kHeaderHeight = 72;

    static inline const QString kProfileValue = QStringLiteral("profile");
    static inline const QString kLogoutValue = QStringLiteral("logout");

    explicit ProfileMenu(const SelvaneProfile &profile, QWidget *parent = nullptr);

    // Opens below `anchor`, 8 under its bottom edge, right edges aligned.
    void popupBelow(const QWidget *anchor);

    // The card's rectangle inside the window (the rest is room for the shadow).
    QRect cardRect() const;

    ProfileMenuEntry *profileEntry() const { return m_profileEntry; }
    ProfileMenuEntry *logoutEntry() const { return m_logoutEntry; }

Q_SIGNALS:
    void chosen(const QString &value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildHeader(const SelvaneProfile &profile);
    void choose(const QString &value);

    ProfileMenuEntry *m_profileEntry;
    ProfileMenuEntry *m_logoutEntry;
};

// What the profile menu and the top bar show as the user's name: the name, or the phone number when
// the name is empty.
QString profileDisplayName(const SelvaneProfile &profile);
