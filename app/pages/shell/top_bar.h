#pragma once

#include "data/selvane_account.h"
#include "pages/shell/profile_menu.h"

#include <QPointer>
#include <QWidget>

class ActionButton;
class AudioOutputWarning;
class ConnectionIndicator;
class ProfileMenuButton;
class QHBoxLayout;
class QLineEdit;

// The white bar above the page: the order search field (not when compact), the state of the realtime
// connection, the refresh button and the profile menu. It keeps no state beyond the search text, which is
// lost when the bar turns compact, and the connection state the shell last gave it.
class TopBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 82;
    static constexpr int kSearchWidth = 340;

    TopBar(bool compact, const SelvaneProfile &profile, QWidget *parent = nullptr);

    bool isCompact() const { return m_compact; }
    void setCompact(bool compact);

    // None while compact.
    QLineEdit *searchField() const { return m_search; }
    ActionButton *refreshButton() const { return m_refresh; }
    ConnectionIndicator *connectionIndicator() const { return m_connection; }
    AudioOutputWarning *audioOutputWarning() const { return m_audioWarning; }
    ProfileMenuButton *profileButton() const { return m_profileButton; }
    // The menu while it is open.
    ProfileMenu *profileMenu() const { return m_menu; }

    // What the profile button does: opens the menu below it.
    void openProfileMenu();

Q_SIGNALS:
    // The whole search text, at every change.
    void searchChanged(const QString &text);
    void refreshRequested();
    // "Mon profil" and "Se déconnecter" in the profile menu.
    void profileRequested();
    void logoutRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createSearchField();
    void applyMargins();

    bool m_compact;
    SelvaneProfile m_profile;
    QHBoxLayout *m_row;
    QLineEdit *m_search = nullptr;
    AudioOutputWarning *m_audioWarning;
    ConnectionIndicator *m_connection;
    ActionButton *m_refresh;
    ProfileMenuButton *m_profileButton;
    QPointer<ProfileMenu> m_menu;
};
