/*
 * Derives the sizes, scales and codes that the factory policies share, so that they agree on one
 * geometry. Most come from the user data; channel count and depth come from the driver
 * configuration of the process-wide manager.
 */
#include "core/factory/ProcessingValues.h"

#include "core/factory/ProcessConfigSets.h"

#include <config/ConfigCore.h>
#include <config/ConfigDriver.h>
#include <config/ConfigManager.h>
#include <device/hwdata/UserData.h>
#include <preproc/pipeline/PipelineSetup.h>

namespace Core {

imgproc::ImageRegion cropRegion(const Utilities::UserData& userData)
{
    return pipeline::cropRegionFromHardware(userData.roiParams(), userData.colorParams());
}

int usableWidth(const Utilities::UserData& userData)
{
    const QList<int> clip = userData.colorParams().clipOffsetList();
    // Entries 0 and 2 clip the width, 1 and 3 the height, so the list needs four entries. A width
    // of 400 with offsets 10, 5, 20, 5 leaves 370.
    return userData.roiParams().width() - clip[0] - clip[2];
}

int usableHeight(const Utilities::UserData& userData)
{
    const QList<int> clip = userData.colorParams().clipOffsetList();
    return userData.roiParams().height() - clip[1] - clip[3];
}

double pixelSize(const Utilities::UserData& userData)
{
    return userData.undistortionParams().pixelSize();
}

Utilities::Types::Basic::affine2 pixelTransform(const Utilities::UserData& userData)
{
    return pipeline::frameTransformForPixelSize(pixelSize(userData));
}

double featureSigma(const Utilities::UserData& userData)
{
    // Converts the configured sigma from pixels into the unit of the pixel size.
    return processCoreSet()->featureSigmaInPixels() * pixelSize(userData);
}

int orientationCode(int mouseModel)
{
    return pipeline::rotationCodeForMouseModel(mouseModel);
}

int driverChannels()
{
    return Utilities::ConfigManager::instance()->getConfigDriver()->nChannels();
}

int driverDepth()
{
    return Utilities::ConfigManager::instance()->getConfigDriver()->depth();
}

} // namespace Core
