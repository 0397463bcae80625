#include "sharebase/ShareWebView.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QVBoxLayout>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace {

// A page that asks its view's filter before the main frame goes anywhere.
class FilteredPage : public QWebPage {
public:
    FilteredPage(QObject* parent, ShareWebView& view)
        : QWebPage(parent)
        , m_view(view)
    {
    }
    ShareWebView::NavigationFilter filter;

protected:
    bool acceptNavigationRequest(
        QWebFrame* frame, const QNetworkRequest& request, NavigationType type) override
    {
        if (frame == mainFrame() && filter && !filter(request.url())) {
            emit m_view.navigationRefused(request.url());
            return false;
        }
        return QWebPage::acceptNavigationRequest(frame, request, type);
    }

private:
    ShareWebView& m_view;
};

} // namespace

ShareWebView::ShareWebView(QWidget* parent)
    : QWidget(parent)
    , m_view(new QWebView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    auto* page = new FilteredPage(m_view, *this);
    m_view->setPage(page);
    page->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    page->setForwardUnsupportedContent(true);
    QWebSettings* settings = page->settings();
    settings->setAttribute(QWebSettings::JavascriptEnabled, false);
    // Where a service's pages get scripts, they still neither read the
    // clipboard nor open windows of their own.
    settings->setAttribute(QWebSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebSettings::AutoLoadImages, true);
    settings->setAttribute(QWebSettings::PluginsEnabled, false);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);

    connect(m_view, &QWebView::urlChanged, this, &ShareWebView::urlChanged);
    connect(m_view, &QWebView::linkClicked, this, &ShareWebView::linkClicked);
    connect(m_view, &QWebView::loadStarted, this, &ShareWebView::loadStarted);
    connect(m_view, &QWebView::loadProgress, this, &ShareWebView::loadProgress);
    connect(m_view, &QWebView::loadFinished, this, &ShareWebView::loadFinished);
    connect(page, &QWebPage::unsupportedContent, this, &ShareWebView::unsupportedContent);
}

ShareWebView::~ShareWebView() = default;

void ShareWebView::setNetworkManager(QNetworkAccessManager* manager)
{
    m_view->page()->setNetworkAccessManager(manager);
}

void ShareWebView::load(const QUrl& url)
{
    m_view->load(url);
}

QUrl ShareWebView::url() const
{
    return m_view->url();
}

void ShareWebView::setNavigationFilter(NavigationFilter filter)
{
    static_cast<FilteredPage*>(m_view->page())->filter = std::move(filter);
}

void ShareWebView::reload()
{
    m_view->reload();
}

void ShareWebView::setJavascriptEnabled(bool enabled)
{
    m_view->page()->settings()->setAttribute(QWebSettings::JavascriptEnabled, enabled);
}

void ShareWebView::clearLoginState()
{
    QNetworkAccessManager* manager = m_view->page()->networkAccessManager();
    // The new jar is parented to the manager, which deletes the old one.
    manager->setCookieJar(new QNetworkCookieJar(manager));
    QWebSettings::clearMemoryCaches();
}
