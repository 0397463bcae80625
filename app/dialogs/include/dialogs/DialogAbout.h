#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class Ui_DialogAbout;

namespace dialogs {

// What the About window says, mostly the active skin's words. In the skin's
// texts the two characters backslash and n stand for a line break.
struct AboutContent {
    QString windowTitle;
    QString moreInfoLink;
    QString supportedHardwareLink;
    QString aboutText;
    QString disclaimer;
    QString styleSheet;
    // The about texts of the installed extension modules, in their order.
    std::function<QStringList()> moduleAboutTexts;
    // Opens an address with the desktop's handler.
    std::function<void(const QUrl&)> openUrl;
    // Where the supported-hardware page lies when its server cannot be
    // reached, and the port its server is probed on.
    QString helpFolder;
    quint16 probePort = 80;
};

// The program's About window: the skin's title, text and links, the build's
// version, timestamp and revision, and the credits. All of it is set when
// the window is built; a new skin brings its title and looks (applySkin).
class DialogAbout : public QDialog {
    Q_OBJECT
public:
    DialogAbout(AboutContent content, QWidget* parent);
    ~DialogAbout() override;

    Ui_DialogAbout& form() const { return *m_ui; }

signals:
    void showWebView(QString url);

public slots:
    void applySkin(const QString& windowTitle, const QString& styleSheet);
    void link_clickedKYE(const QString& link);
    void link_clickedSupport(const QString& link);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString creditsHtml() const;

    std::unique_ptr<Ui_DialogAbout> m_ui;
    AboutContent m_content;
};

} // namespace dialogs
