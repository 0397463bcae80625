#pragma once

#include "veneer/Logger.h"

#include <QObject>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace updater::recordxml {

// A record's XML form by reflection over the properties its own class
// declares: one element per property, a map property as one child per entry.
void write(const QObject& record, QXmlStreamWriter& writer);
bool read(QObject& record, QXmlStreamReader& reader, const log4cplus::Logger& log);

} // namespace updater::recordxml
