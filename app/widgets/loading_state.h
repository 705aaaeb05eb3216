#pragma once

#include <QWidget>

class Spinner;

// The full-page loading state: a navy spinner centred in the page area, announced to accessibility
// tools as "Chargement des données" (or the given label).
class LoadingState : public QWidget
{
    Q_OBJECT

public:
    explicit LoadingState(QWidget *parent = nullptr);
    LoadingState(const QString &accessibleLabel, QWidget *parent = nullptr);

    Spinner *spinner() const { return m_spinner; }

private:
    Spinner *m_spinner;
};
