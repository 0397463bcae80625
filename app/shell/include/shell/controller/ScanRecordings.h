#pragma once

#include <QString>

namespace shell {

// The engine's recordings of scans, while recording is on: after each scan
// the engine writes one folder "record_<time>" into its log folder. This
// keeps which of them belongs to the last scan and saves it elsewhere. Used
// on the controller's thread only.
class ScanRecordings {
public:
    explicit ScanRecordings(QString logFolder);

    // A scan starts: the recordings there now belong to earlier scans.
    void scanStarted();
    // The scan's page arrived: a recording newer than the one at its start
    // is this scan's; otherwise the scan has none.
    void scanEnded();
    // The last scan has no recording (an opened image became the scan).
    void forget() { m_last.clear(); }
    // The folder of the last scan's recording; empty when it has none.
    QString last() const { return m_last; }

    // Copies every file of the last scan's recording, its subfolders kept,
    // into `folder` (replacing files of the same names) and reads each copy
    // back against its original; false when there is no recording or a copy
    // is missing or differs.
    bool saveLast(const QString& folder) const;

    // The newest "record_*" folder under `logFolder`; empty when none.
    static QString newest(const QString& logFolder);
    // Copies `from` over `to` and checks that the bytes arrived unchanged.
    static bool copyChecked(const QString& from, const QString& to);

private:
    QString m_logFolder;
    QString m_atStart;
    QString m_last;
};

} // namespace shell
