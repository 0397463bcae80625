/*
 * Text collects in the inherited string buffer until a flush calls sync(). That trims it, passes
 * what is left to the virtual log() and empties the buffer. The two subclasses differ only in the
 * level they check and log at; toLogText() gives both a narrow string for either character type.
 */
#pragma once

#include <boost/thread/mutex.hpp>
#include <log4cplus/logger.h>
#include <log4cplus/loggingmacros.h>

#include <QString>

#include <sstream>
#include <string>

// Stream buffers that turn what is written to a standard stream into log
// events: one event per flush (std::endl, std::flush, or every insertion on
// a unit-buffered stream such as std::cerr), without the final newline.
namespace Logging {

template <typename CharT> class LogStreamBufferBaseT : public std::basic_stringbuf<CharT> {
public:
    // The logger is not copied: it must outlive the buffer.
    explicit LogStreamBufferBaseT(const log4cplus::Logger& logger)
        : std::basic_stringbuf<CharT>(std::ios_base::in | std::ios_base::out)
        , m_logger(logger)
    {
    }
    ~LogStreamBufferBaseT() override = default;

protected:
    int sync() override
    {
        boost::mutex::scoped_lock lock(m_mutex);
        std::basic_string<CharT> text = this->str();
        // Removes one newline at most: "a\n\n" is logged as "a\n", and a lone "\n" leaves nothing,
        // so no event is made.
        if (!text.empty() && text.back() == CharT('\n'))
            text.pop_back();
        // Text from the first null character on is dropped.
        const auto end = text.find(CharT('\0'));
        if (end != std::basic_string<CharT>::npos)
            text.erase(end);
        if (!text.empty())
            log(m_logger, text);
        // Without this reset the next flush would log the same text again.
        this->str(std::basic_string<CharT>());
        // Zero reports success; -1 would make the stream set badbit and refuse later output.
        return 0;
    }

    virtual void log(const log4cplus::Logger& logger, const std::basic_string<CharT>& text) const = 0;

    static std::string toLogText(const std::string& text) { return text; }
    static std::string toLogText(const std::wstring& text)
    {
        // QString::toStdString() yields UTF-8.
        return QString::fromStdWString(text).toStdString();
    }

private:
    boost::mutex m_mutex;
    const log4cplus::Logger& m_logger;
};

template <typename CharT> class InfoLogStreamBufferT : public LogStreamBufferBaseT<CharT> {
public:
    using LogStreamBufferBaseT<CharT>::LogStreamBufferBaseT;

protected:
    void log(const log4cplus::Logger& logger, const std::basic_string<CharT>& text) const override
    {
        // forcedLog() does not check the level itself; testing first also spares the conversion.
        if (logger.isEnabledFor(log4cplus::INFO_LOG_LEVEL))
            logger.forcedLog(log4cplus::INFO_LOG_LEVEL, this->toLogText(text), __FILE__, __LINE__,
                LOG4CPLUS_MACRO_FUNCTION());
    }
};

template <typename CharT> class ErrorLogStreamBufferT : public LogStreamBufferBaseT<CharT> {
public:
    using LogStreamBufferBaseT<CharT>::LogStreamBufferBaseT;

protected:
    void log(const log4cplus::Logger& logger, const std::basic_string<CharT>& text) const override
    {
        // As in the INFO buffer, a disabled level discards the text, since sync() empties the
        // buffer regardless.
        if (logger.isEnabledFor(log4cplus::ERROR_LOG_LEVEL))
            logger.forcedLog(log4cplus::ERROR_LOG_LEVEL, this->toLogText(text), __FILE__, __LINE__,
                LOG4CPLUS_MACRO_FUNCTION());
    }
};

} // namespace Logging
