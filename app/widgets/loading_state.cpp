/*
 * Centres one spinner in whatever space the widget gets, and names both the widget and the spinner
 * alike so that the label is found on either.
 */
#include "widgets/loading_state.h"

#include "widgets/spinner.h"

#include <QVBoxLayout>

LoadingState::LoadingState(QWidget *parent)
    : LoadingState(QStringLiteral("Chargement des données"), parent)
{}

LoadingState::LoadingState(const QString &accessibleLabel, QWidget *parent)
    : QWidget(parent)
    , m_spinner(new Spinner(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    setAccessibleName(accessibleLabel);
    m_spinner->setAccessibleName(accessibleLabel);
}
