#pragma once

#include "data/pending_result.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <type_traits>

// Turns one pending result into what the user sees: LoadingState while it runs, ErrorState with
// "Réessayer" (calling `onRetry`) when it failed, and `builder(value)` once it has a value. The inputs
// are fixed at construction: a reload builds a new AsyncPage over the new result ("rebuild =
// replace"), so the late completion of a replaced result never reaches the screen.
class AsyncPage : public QWidget
{
    Q_OBJECT

public:
    template <typename T> using Builder = std::function<QWidget *(const T &value)>;

    // The builder's type is taken from the result's, so a plain lambda can be passed.
    template <typename T>
    AsyncPage(PendingResult<T> result, std::function<void()> onRetry,
              std::type_identity_t<Builder<T>> builder, QWidget *parent = nullptr)
        : AsyncPage(
              result.state(), std::move(onRetry),
              [result, builder = std::move(builder)] { return builder(result.value()); }, parent)
    {}

    // What is shown now: a LoadingState, an ErrorState or the built content.
    QWidget *currentView() const { return m_view; }

private:
    AsyncPage(PendingResultState *state, std::function<void()> onRetry, std::function<QWidget *()> build,
              QWidget *parent);

    void showState();
    void setView(QWidget *view);

    QPointer<PendingResultState> m_state;
    std::function<void()> m_onRetry;
    std::function<QWidget *()> m_build;
    QWidget *m_view = nullptr;
};
