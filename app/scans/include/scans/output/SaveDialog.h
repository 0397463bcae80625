#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QFileDialog>
class QWidget;

// Asks for the name and type of a file to save the current scan to. It
// offers the file types the program can write, starts in the folder of the
// last save with the type chosen last (both kept in ConfigIO) and reports
// the chosen path through saveDocumentAs before run() returns.
class SaveDialog : public QObject {
    Q_OBJECT
public:
    // The parent is also the parent widget of the file dialog.
    explicit SaveDialog(QObject* parent = nullptr);
    ~SaveDialog() override;

    // Appends the name filter of a suffix such as ".png" unless the list
    // already holds the same text.
    void addFormat(const QString& suffix);
    void clearFormats();
    // The types the file controller writes: the images and PDF always, then
    // each text format whose bit the OCR library's mask sets.
    void setFormats(int ocrFormatMask);
    QStringList nameFilters() const { return m_nameFilters; }

    // "PNG (*.png)" for a name ending in ".png", and so on; any other suffix
    // X gives "X in upper case (*.X)"; empty when the name ends in a dot.
    static QString filterForFile(const QString& name);

    // The platform's own file dialog where the desktop offers one (default),
    // else Qt's.
    void setNativeDialogAllowed(bool allowed) { m_nativeAllowed = allowed; }
    // The file dialog while run() is in progress, else null.
    QFileDialog* fileDialog() const { return m_dialog; }

signals:
    void saveDocumentAs(QString fileName);

public slots:
    // Shows the file dialog window-modally and returns once it is closed.
    void run();

private slots:
    void onSelectionFinished(const QString& filename);

private:
    QStringList m_nameFilters;
    QWidget* m_parentWidget;
    QPointer<QFileDialog> m_dialog;
    bool m_nativeAllowed = true;
};
