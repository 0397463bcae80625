#pragma once

// An extension module loaded from the folder the build lays out, through
// the program's extension host, as the program loads an installed one.

#include "extensions/PluginController.h"
#include "hubline/PluginAbstract.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

inline std::unique_ptr<PluginController> loadModule(const QString& moduleFolder)
{
    return std::unique_ptr<PluginController>(
        PluginController::factory(QFileInfo(QDir(moduleFolder).filePath(QStringLiteral("description.xml")))));
}
