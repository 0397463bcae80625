#pragma once

#include <QWidget>

#include <memory>

class QMessageBox;
class QProgressBar;
class Ui_FirmwareUpgradeUI;

namespace dialogs {

// While the scanner's firmware is replaced: a frameless window above all
// others that asks the user to leave the scanner alone and shows the
// progress. Closing it tells the outcome in a modal message.
class FirmwareUpgradeUI : public QWidget {
public:
    // The window's width when there is no parent widget to take it from.
    static constexpr int kDefaultWidth = 420;

    // The parent widget only gives the width; the window has no Qt parent.
    explicit FirmwareUpgradeUI(QWidget* parentWidget);
    ~FirmwareUpgradeUI() override;

    QProgressBar* progressBar() const;
    void setResult(bool success) { m_success = success; }
    bool result() const { return m_success; }
    // The outcome message while it is shown, otherwise null.
    QMessageBox* outcomeMessage() const { return m_message; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui_FirmwareUpgradeUI> m_ui;
    bool m_success = false;
    QMessageBox* m_message = nullptr;
};

} // namespace dialogs
