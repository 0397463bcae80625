#pragma once

#include <QString>
#include <QUrl>

// Where the Twitter window talks to: each host is a machine setting of the
// share extensions with the service's address as its default, so tests and
// other deployments point it elsewhere. A host may carry a port
// ("127.0.0.1:8443").
namespace TwitterHosts {

// Setting "ShareTwitterApiHost", default "api.twitter.com".
QString apiEndPoint();
// Setting "ShareTwitterUploadHost", default "upload.twitter.com", with the
// media upload path.
QUrl uploadEndPoint();
QUrl statusUpdateAddress();
// Setting "ShareTwitterCallback": the page registered for the application
// at the service, to which the service sends the browser after the user
// has answered the authorisation.
QUrl callbackAddress();
// The web host (ShareBase's "ShareTwitterHost") default.
const QString& webHost();

// The callback as the service sends it: the same scheme, host, port and
// path as the registered address, compared as parsed parts.
bool isCallback(const QUrl& url);
// A page the login browser may show: over https, on the API host or the
// web host or the callback's host (host and port compared exactly).
bool isAllowedLoginPage(const QUrl& url, const QString& webHostSetting);

} // namespace TwitterHosts
