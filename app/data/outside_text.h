#pragma once

#include <QString>

// Text that came from outside (the backend, the realtime server, a paste) made fit for a place with
// rules of its own: a log line, a one-line notification, a message box. Lengths count UTF-16 units and
// never cut a character in two.

// Line breaks, other control characters, bidi overrides, zero-width and other invisible formatting
// characters: nothing a person means to type inside a one-line field.
bool isInvisibleOrControl(QChar character);
bool containsInvisibleOrControl(const QString &text);

// At most `limit` units: a longer text is cut at a character boundary and ends with "…".
QString cappedText(const QString &text, qsizetype limit);

// One line of plain text: line breaks and tabs become spaces, other control and invisible formatting
// characters go, runs of spaces shrink to one (a lone no-break space stays one), then cappedText.
QString oneLineText(const QString &text, qsizetype limit);

// For a log line: at most about `limit` units of the text with every control, bidi and invisible
// character written as an escape (\n, \x1b, \u202e), and the length of what was left out.
QString loggableText(const QString &text, qsizetype limit = 200);
