#pragma once

#include <QString>
#include <QtGlobal>

#include <stdexcept>

namespace pb_utilities {

// How a MappedFile opens its file.
struct MappedFileParams {
    QString path;
    // Greater than 0: create a new file of this size, exclusively and for the
    // owner alone, and map it read-write. 0: map an existing file whole.
    qint64 newFileSize = 0;
    // Only for existing files; a new file is always mapped read-write.
    bool readOnly = false;
};

// Raised when a file cannot be created, sized, opened or mapped; what()
// names the file and the system's reason.
class MappedFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One shared memory mapping of one swap file. The file is removed when the
// object is destroyed, so a swap file never outlives its last user.
class MappedFile {
public:
    // Throws MappedFileError (through boost::throw_exception, so the
    // diagnostic information carries the throw location). A new file that
    // was created but could not be sized or mapped is removed again.
    explicit MappedFile(const MappedFileParams& params);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool isOpen() const { return m_data != nullptr; }
    bool isReadOnly() const { return m_params.readOnly; }
    // Unmaps the file; the file itself stays until destruction.
    void close();

    qint64 size() const { return m_size; }
    // The mapped bytes; null when closed or mapped read-only.
    char* data() const { return m_params.readOnly ? nullptr : m_data; }
    const char* constData() const { return m_data; }

    const MappedFileParams& params() const { return m_params; }
    const QString& fileName() const { return m_fileName; }

private:
    MappedFileParams m_params;
    QString m_fileName;
    char* m_data = nullptr;
    qint64 m_size = 0;
};

} // namespace pb_utilities
