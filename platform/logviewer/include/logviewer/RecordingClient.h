#pragma once

#include "logviewer/Client.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace logviewer {

// Test double: keeps what it is told in a journal that outlives the client, so
// a test can still read it after the owner of the client has dropped it.
class RecordingClient : public Client {
public:
    struct Line {
        std::string tag;
        int level;
        std::string text;
    };

    class Journal {
    public:
        std::vector<Line> lines() const;
        std::vector<std::string> texts() const;
        std::string bufferFile() const;
        unsigned options() const;
        int flushes() const;
        int clientsCreated() const;
        bool clientAlive() const;

    private:
        friend class RecordingClient;
        mutable std::mutex m_lock;
        std::vector<Line> m_lines;
        std::string m_bufferFile;
        unsigned m_options = EClientOption_None;
        int m_flushes = 0;
        int m_clientsCreated = 0;
        bool m_clientAlive = false;
    };

    explicit RecordingClient(std::shared_ptr<Journal> journal);
    ~RecordingClient() override;

    // A factory of clients that all write into this journal.
    static std::function<std::unique_ptr<Client>()> factory(std::shared_ptr<Journal> journal);

    bool setBufferFile(const std::string& path, std::string* error) override;
    void setOptions(unsigned options) override;
    void log(const char* tag, int level, const char* text) override;
    void flush() override;

private:
    std::shared_ptr<Journal> m_journal;
};

} // namespace logviewer
