/*
 * Records each call made to a client in a journal shared by pointer, without threads or files. The
 * client holds no state besides that pointer, so the journal stays readable for as long as a test
 * keeps its own copy. Calls and queries both take the journal's lock, which lets a test look while
 * another thread logs.
 */
#include "logviewer/RecordingClient.h"

namespace logviewer {

std::vector<RecordingClient::Line> RecordingClient::Journal::lines() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The copy is made before the lock is released, so the caller's list does not change with
    // later log calls.
    return m_lines;
}

std::vector<std::string> RecordingClient::Journal::texts() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::string> texts;
    texts.reserve(m_lines.size());
    for (const Line& line : m_lines)
        texts.push_back(line.text);
    return texts;
}

std::string RecordingClient::Journal::bufferFile() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bufferFile;
}

unsigned RecordingClient::Journal::options() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_options;
}

int RecordingClient::Journal::flushes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_flushes;
}

int RecordingClient::Journal::clientsCreated() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_clientsCreated;
}

bool RecordingClient::Journal::clientAlive() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_clientAlive;
}

RecordingClient::RecordingClient(std::shared_ptr<Journal> journal)
    : m_journal(std::move(journal))
{
    // The journal is used right away, so it must not be null.
    std::lock_guard<std::mutex> lock(m_journal->m_lock);
    ++m_journal->m_clientsCreated;
    // One flag serves all clients of the journal: it reflects the latest creation or destruction,
    // while the count above only grows.
    m_journal->m_clientAlive = true;
}

RecordingClient::~RecordingClient()
{
    std::lock_guard<std::mutex> lock(m_journal->m_lock);
    m_journal->m_clientAlive = false;
}

std::function<std::unique_ptr<Client>()> RecordingClient::factory(std::shared_ptr<Journal> journal)
{
    // Each call copies the captured pointer, so the factory can create several clients, all on the
    // same journal.
    return [journal = std::move(journal)] { return std::make_unique<RecordingClient>(journal); };
}

bool RecordingClient::setBufferFile(const std::string& path, std::string*)
{
    std::lock_guard<std::mutex> lock(m_journal->m_lock);
    m_journal->m_bufferFile = path;
    // Nothing is opened, so this cannot fail and the error text is left untouched.
    return true;
}

void RecordingClient::setOptions(unsigned options)
{
    std::lock_guard<std::mutex> lock(m_journal->m_lock);
    m_journal->m_options = options;
}

void RecordingClient::log(const char* tag, int level, const char* text)
{
    std::lock_guard<std::mutex> lock(m_journal->m_lock);
    // Null pointers become empty strings, as in the file client.
    m_journal->m_lines.push_back({tag ? tag : "", level, text ? text : ""});
}

void RecordingClient::flush()
{
    std::lock_guard<std::mutex> lock(m_journal->m_lock);
    // Lines are recorded directly in log(), so there is nothing to wait for and the call is only
    // counted.
    ++m_journal->m_flushes;
}

} // namespace logviewer
