#pragma once

#include <QString>

// The record that Wi-Fi was on before the program switched it off for a
// scan: written before the switch, removed once Wi-Fi is on again. A record
// found at start-up means the program ended during a scan without putting
// Wi-Fi back (a crash, a kill, a power cut).
//
// The file lives in the user's private state folder ($XDG_STATE_HOME, by
// default ~/.local/state, then "Quillpad"; folder mode 0700, file 0600) and
// is replaced atomically, so it is either whole or absent.
class SavedWifiState {
public:
    enum ERecord {
        ERecord_None, // no file
        ERecord_WasOn, // Wi-Fi was on and is to be switched on again
        ERecord_Unreadable // a file that this program did not write
    };

    explicit SavedWifiState(QString path = defaultPath());

    static QString defaultPath();
    const QString& path() const { return m_path; }

    // False, with errorString() set, when the record cannot be written.
    bool saveWasOn();
    ERecord read() const;
    // False, with errorString() set, when a record stays behind.
    bool remove();

    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};
