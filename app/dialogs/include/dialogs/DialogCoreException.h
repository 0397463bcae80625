#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class Ui_DialogCoreException;

namespace dialogs {

// Tells the user that something went wrong while the scanner was in use,
// with a detail text from the caller, and remembers whether the user left
// it asking for help or for feedback, for the caller to follow up.
class DialogCoreException : public QDialog {
    Q_OBJECT
public:
    explicit DialogCoreException(QWidget* parent);
    ~DialogCoreException() override;

    void setInfoText(const QString& text);
    bool isFeedbackRequested() const { return m_feedbackRequested; }
    bool isFaqRequested() const { return m_faqRequested; }

public slots:
    void on_pushButtonOk_clicked();
    // Named like a button's slot, but no button of the form stands for it
    // (forms are not connected by name): callers call it directly.
    void on_sendFeedback_clicked();
    void on_pushButtonFAQ_clicked();

private:
    std::unique_ptr<Ui_DialogCoreException> m_ui;
    bool m_feedbackRequested = false;
    bool m_faqRequested = false;
};

} // namespace dialogs
