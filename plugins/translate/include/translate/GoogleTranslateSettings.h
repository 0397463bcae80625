#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
namespace Ui {
class GoogleTranslateSettings;
}

// The translation extension's settings dialog: the language the text is in
// (or automatic detection) and the language to translate into.
class GoogleTranslateSettings : public QDialog {
    Q_OBJECT
public:
    explicit GoogleTranslateSettings(QWidget* parent);
    ~GoogleTranslateSettings() override;

    QComboBox* inputLanguage() const;
    QComboBox* outputLanguage() const;

private slots:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    void populateLanguageList(QComboBox* list, bool withAutoDetection);
    static void setComboboxIndex(QComboBox* list, const QString& code);

    std::unique_ptr<Ui::GoogleTranslateSettings> m_ui;
};
