#include "device/record/DatasetFiles.h"

#include "device/hwdata/HardwareDataSerializer.h"
#include "device/hwdata/UserData.h"

#include <config/ConfigCore.h>

#include <QString>

#include <fstream>
#include <initializer_list>
#include <stdexcept>

namespace Hal {

namespace {

// The file names of the base Core set, as the replay's dataset reader uses them.
QString infoFileName()
{
    return Utilities::ConfigCore(QString()).infoFile();
}

QString userDataFileName()
{
    return Utilities::ConfigCore(QString()).userDataFile();
}

std::string pathIn(const std::string& folder, const QString& name)
{
    return folder + "/" + name.toStdString();
}

// One key with the comment block that names its values.
void appendKey(
    std::string& text, const char* key, std::initializer_list<const char*> names, bool more, int value)
{
    text += std::string("; ") + key + ":\n";
    int number = 0;
    for (const char* name : names)
        text += ";    " + std::to_string(number++) + ": " + name + ":\n";
    text += more ? ";    .: ... \n" : "\n";
    text += std::string(key) + "=" + std::to_string(value);
}

} // namespace

std::string datasetInfoText(int mouseModel, int recorderGate)
{
    std::string text;
    appendKey(text, "MouseModel",
        {"EMouseModel_spindrel", "EMouseModel_tarvello", "EMouseModel_thornel", "EMouseModel_pellomar",
            "EMouseModel_vantor"},
        true, mouseModel);
    text += "\n \n";
    appendKey(text, "RecorderGate",
        {"ERecorderGate_NoRecorder", "ERecorderGate_Driver", "ERecorderGate_ImageBouncer",
            "ERecorderGate_Preprocessor", "ERecorderGate_FastTrack", "ERecorderGate_OnlyData"},
        false, recorderGate);
    return text;
}

void saveDatasetInfo(const std::string& folder, int mouseModel, int recorderGate)
{
    const std::string path = pathIn(folder, infoFileName());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << datasetInfoText(mouseModel, recorderGate);
    out.close();
    if (!out)
        throw std::runtime_error("Error writing file '" + path + "'.");
}

void saveDatasetUserData(const std::string& folder, const Utilities::UserData& userData)
{
    Utilities::HardwareDataSerializer::saveToFile(
        userData, QString::fromStdString(pathIn(folder, userDataFileName())));
}

void saveDatasetFiles(
    const std::string& folder, const Utilities::UserData& userData, int mouseModel, int recorderGate)
{
    saveDatasetInfo(folder, mouseModel, recorderGate);
    saveDatasetUserData(folder, userData);
}

} // namespace Hal
