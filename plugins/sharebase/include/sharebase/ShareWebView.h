#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class QNetworkAccessManager;
#include <QNetworkReply>
class QWebView;

// The login browser of the share windows: the one class that knows the web
// engine, so that moving to another engine touches only this file and its
// source. JavaScript off, images on, browser plug-ins off, every link
// handed to the owner, no context menu.
class ShareWebView : public QWidget {
    Q_OBJECT

public:
    explicit ShareWebView(QWidget* parent = nullptr);
    ~ShareWebView() override;

    // The manager the pages load through (and the login cookies live in);
    // the view does not own it.
    void setNetworkManager(QNetworkAccessManager* manager);
    void load(const QUrl& url);
    QUrl url() const;
    void reload();
    // Scripting is off unless a service's sign-in pages need it.
    void setJavascriptEnabled(bool enabled);

    // Drops every cookie of the page's manager and the engine's caches.
    void clearLoginState();

    // Pages the main frame may go to (a submitted form, a followed link);
    // any other is never requested and reported as navigationRefused.
    // Unset: every page.
    using NavigationFilter = std::function<bool(const QUrl&)>;
    void setNavigationFilter(NavigationFilter filter);

signals:
    void urlChanged(const QUrl& url);
    void linkClicked(const QUrl& url);
    void loadStarted();
    void loadProgress(int progress);
    void loadFinished(bool ok);
    void unsupportedContent(QNetworkReply* reply);
    void navigationRefused(const QUrl& url);

private:
    QWebView* m_view;
};
