#pragma once

#include <QString>

// The credentials file "token.res" of the extension, carrying the fixture's
// client id, written into the module folder `moduleFolder`.
bool writeFacebookCredentials(const QString& moduleFolder);
