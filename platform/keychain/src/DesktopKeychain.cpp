#include "keychain/DesktopKeychain.h"

#include <qt5keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>

namespace platform::keychain {

namespace {

Result failure(const QString& error)
{
    Result result;
    result.status = Result::EStatus_Failed;
    result.error = error;
    return result;
}

// qtkeychain keeps one queue of jobs for the process; requests from several
// threads (or from an event handler inside the local loop) take turns.
std::recursive_mutex& jobMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

Result outcomeOf(const QKeychain::Job& job)
{
    switch (job.error()) {
    case QKeychain::NoError:
        return Result();
    case QKeychain::EntryNotFound: {
        Result result;
        result.status = Result::EStatus_NotFound;
        return result;
    }
    default:
        return failure(job.errorString().isEmpty() ? QStringLiteral("The keyring refused the request.")
                                                   : job.errorString());
    }
}

// Runs a job to its end, or until the timeout. The job deletes itself once
// finished, also when it outlives a timed-out request; its late answer is
// then dropped with the loop it would have stopped.
Result run(QKeychain::Job* job, std::chrono::milliseconds timeout,
    const std::function<void(const QKeychain::Job&, Result&)>& collect)
{
    if (QCoreApplication::instance() == nullptr) {
        delete job;
        return failure(QStringLiteral("The keyring needs a running application object."));
    }
    std::lock_guard<std::recursive_mutex> lock(jobMutex());
    job->setAutoDelete(true);
    // Without a keyring, qtkeychain would otherwise keep the secret in a
    // clear-text settings file.
    job->setInsecureFallback(false);

    struct State {
        bool done = false;
        Result result;
    };
    auto state = std::make_shared<State>();
    QEventLoop loop;
    QObject::connect(
        job, &QKeychain::Job::finished, &loop, [state, &loop, collect](QKeychain::Job* finished) {
            state->result = outcomeOf(*finished);
            if (state->result.ok() && collect)
                collect(*finished, state->result);
            state->done = true;
            loop.quit();
        });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(), before a loop would run.
    if (!state->done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!state->done)
        return failure(QStringLiteral("The keyring did not answer in time."));
    return state->result;
}

} // namespace

DesktopKeychain::DesktopKeychain(std::chrono::milliseconds timeout)
    : m_timeout(timeout)
{
}

Result DesktopKeychain::read(const QString& service, const QString& key)
{
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    return run(job, m_timeout, [](const QKeychain::Job& finished, Result& result) {
        result.secret = static_cast<const QKeychain::ReadPasswordJob&>(finished).textData();
    });
}

Result DesktopKeychain::write(const QString& service, const QString& key, const QString& secret)
{
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setTextData(secret);
    return run(job, m_timeout, nullptr);
}

Result DesktopKeychain::remove(const QString& service, const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(key);
    return run(job, m_timeout, nullptr);
}

} // namespace platform::keychain
