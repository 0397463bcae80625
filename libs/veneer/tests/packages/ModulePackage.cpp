/*
 * Builds the extension packages and installed module folders that the package tests read; both
 * writers pass their elements through description(), so a case supplies just the inner XML.
 */
#include "ModulePackage.h"

#include <QDir>
#include <QFile>

namespace packagetest {

std::string description(const std::string& elements)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<extension>" + elements + "</extension>\n";
}

std::string validElements(const std::string& id, const std::string& version, const std::string& build)
{
    // The library name repeats the id, in line with the lib<id>.so entry of writeModulePackage().
    return "<id>" + id + "</id><os>mac</os><api_version>4.2</api_version><version>" + version
        + "</version><build>" + build + "</build><application><category>share</category><dll>" + id
        + "</dll></application>";
}

void writeModulePackage(const QString& path, const std::string& id, const std::string& elements)
{
    // For the id "m" the entries are m/, m/description.xml and m/libm.so.
    writeZipFixture(path.toStdString(),
        {{id + "/", ""}, {id + "/description.xml", description(elements)},
            {id + "/lib" + id + ".so", "ELF"}});
}

void writeInstalledModule(const QString& folder, const std::string& elements)
{
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/description.xml"));
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::fromStdString(description(elements)));
}

} // namespace packagetest
