#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <functional>

namespace platform {
namespace session {

// Changes of the locale settings from systemd-localed
// (org.freedesktop.locale1) on the system bus: its Locale property, a list
// of assignments such as "LANG=de_DE.UTF-8" and "LANGUAGE=de:en". Reports
// arrive on the thread of the source's event loop.
class LocaleChangeSource : public QObject {
    Q_OBJECT
public:
    using Observer = std::function<void(const QStringList& locale)>;

    explicit LocaleChangeSource(QDBusConnection bus = QDBusConnection::systemBus());
    ~LocaleChangeSource() override;

    // Follows the changes; false when the bus cannot be listened to.
    bool start(Observer observer);
    // Started, and the bus is still there.
    bool isListening() const;

private Q_SLOTS:
    void onPropertiesChanged(
        const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    QDBusConnection m_bus;
    Observer m_observer;
    bool m_started = false;
};

} // namespace session
} // namespace platform
