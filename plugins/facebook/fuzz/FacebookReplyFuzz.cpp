/*
 * Reads the fuzzer's bytes as UTF-8 reply text, parses it and tells whether the members whose
 * names hold "error" carry the fixed unknown-error text; an empty map passes, so text that is not
 * JSON is no failure.
 */
#include "FacebookFuzzEntries.h"
#include "QuietMessages.h"

#include "facebook/FacebookReply.h"

#include <QString>
#include <QtGlobal>

namespace qpfuzz {

bool facebookReply(const std::uint8_t* data, std::size_t size)
{
    const QuietMessages quiet;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    FacebookReply::Reply reply;
    FacebookReply::parse(reply, text);
    bool holds = true;
    for (auto it = reply.cbegin(); it != reply.cend(); ++it) {
        if (it.key().contains(QLatin1String("error")))
            holds = holds && it.value() == FacebookReply::kErrorUnknown;
    }
    return holds;
}

} // namespace qpfuzz
