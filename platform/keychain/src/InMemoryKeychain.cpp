/*
 * Serves keychain requests from a container in memory, where an item is found by its service and
 * key together. A stored failure text makes read, write and remove return a failed result before
 * they look at the items; contains, count and clear ignore it. Each public method holds the one
 * mutex for its whole body, so calls from several threads take turns.
 */
#include "keychain/InMemoryKeychain.h"

namespace platform::keychain {

namespace {

Result failure(const QString& error)
{
    Result result;
    result.status = Result::EStatus_Failed;
    result.error = error;
    return result;
}

Result notFound()
{
    Result result;
    result.status = Result::EStatus_NotFound;
    return result;
}

} // namespace

Result InMemoryKeychain::read(const QString& service, const QString& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_failure.isEmpty())
        return failure(m_failure);
    const auto it = m_items.constFind({service, key});
    if (it == m_items.cend())
        return notFound();
    Result result;
    result.secret = it.value();
    return result;
}

Result InMemoryKeychain::write(const QString& service, const QString& key, const QString& secret)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_failure.isEmpty())
        return failure(m_failure);
    m_items.insert({service, key}, secret);
    return Result();
}

Result InMemoryKeychain::remove(const QString& service, const QString& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_failure.isEmpty())
        return failure(m_failure);
    // The container returns how many items it took out, so removing an absent item, or the same
    // one twice, gives not found.
    return m_items.remove({service, key}) > 0 ? Result() : notFound();
}

void InMemoryKeychain::setFailure(const QString& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty text ends the failure, because the requests only test isEmpty().
    m_failure = error;
}

bool InMemoryKeychain::contains(const QString& service, const QString& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.contains({service, key});
}

int InMemoryKeychain::count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.size();
}

void InMemoryKeychain::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_items.clear();
}

} // namespace platform::keychain
