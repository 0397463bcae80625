#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace pb_utilities {
class ConfigUi;
}

namespace Ui {

class BetaUserHelper;

// The front of the beta programme: writes the start-up report to the usage
// log, and decides when the beta server client checks the questionnaire and
// uploads the usage logs (only while the user has the beta features and the
// usage-log upload switched on). Lives as long as the main window.
class BetaUser : public QObject {
    Q_OBJECT
public:
    explicit BetaUser(QObject* parent);
    ~BetaUser() override;

    // The current server client; null while the programme is off.
    BetaUserHelper* helper() const { return m_helper; }

public slots:
    void enable(bool on);
    void checkQuestionnaire(const QString& scannerId);
    void sendUtilizationData();

private:
    void releaseHelper();
    void writeStartupReport();

    QObject* m_window;
    BetaUserHelper* m_helper = nullptr;
    std::unique_ptr<pb_utilities::ConfigUi> m_settings;
};

} // namespace Ui
