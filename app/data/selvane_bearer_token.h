#pragma once

#include <QStringView>

// Whether a text may go out as a bearer token: not empty, and only visible ASCII characters. Control
// characters (CR and LF above all, which would start a header line of their own), spaces, DEL and
// anything beyond ASCII are refused, so a token from a reply or from the remembered session can never
// change the headers of a request or of the WebSocket upgrade.
bool isUsableBearerToken(QStringView token);
