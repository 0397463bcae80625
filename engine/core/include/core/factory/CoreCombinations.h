/*
 * Picks, at compile time, one policy for each stage of a processing chain and gives each finished
 * choice a name. Nothing runs here: the aliases only name CoreFactory types, whose create methods
 * call the chosen policies once a factory object exists. A preprocessor is itself put together
 * from three policies (colour balancing, gamma enhancement, undistortion) and then fills a single
 * slot of the chain. Chains 1 to 10 share the same fast track and quality track policies and
 * differ in bouncer, preprocessor, recorder and replayer; chains 11 to 13 use the calibration
 * preprocessor and have no quality track.
 */
#pragma once

#include "core/factory/BlenderPolicy.h"
#include "core/factory/CoreFactory.h"
#include "core/factory/FastTrackPolicies.h"
#include "core/factory/ImageBouncerPolicies.h"
#include "core/factory/PreprocessorFactory.h"
#include "core/factory/QualityTrackPolicies.h"
#include "core/factory/RecorderPolicies.h"
#include "core/factory/ReplayerPolicies.h"
#include "core/factory/TimeMachinePolicy.h"

namespace Core {

// The chains the engine core is built with; the numbers are those of
// ECoreCombination.

// The preprocessors: shading correction inside the GPU undistortion, the
// plain GPU undistortion, none at all, and the CPU undistortion with a
// separate shading correction for the calibration modes.
using PreprocessorGpuCombined
    = PreprocessorFactory<NoColorBalancerPolicy, GammaEnhancerPolicy, UndistorterGPUCombinedPolicy>;
using PreprocessorGpu
    = PreprocessorFactory<NoColorBalancerPolicy, NoGammaEnhancerPolicy, UndistorterGPUPolicy>;
using PreprocessorRaw
    = PreprocessorFactory<NoColorBalancerPolicy, NoGammaEnhancerPolicy, NoUndistorterPolicy>;
using PreprocessorCalibration
    = PreprocessorFactory<NurbsColorBalancerPolicy, GammaEnhancerPolicy, UndistorterPolicy>;

// Fixes the blender and time machine policies, which all thirteen chains share, so an alias names
// six policies where CoreFactory takes eight. Arguments go by position, with the recorder before
// the replayer. CoreFactory derives from every policy and calls them by slot, as in
// ReplayerP::createDriverReplayer, so a stage left out still needs a policy class of its own, and
// one class cannot fill two slots. In chain 2, for example, createHal wraps the device in the
// gate-1 recorder, the bouncer and the gate-2 recorder, while NoReplayerPolicy passes the HAL
// through at both replayer steps.
template <class ImageBouncerP, class PreprocessorP, class FastTrackP, class QualityTrackP, class RecorderP,
    class ReplayerP>
using Combination = CoreFactory<ImageBouncerP, PreprocessorP, FastTrackP, QualityTrackP, BlenderPolicy,
    TimeMachinePolicy, RecorderP, ReplayerP>;

using DeviceBouncerFactory = Combination<ImageBouncerPolicy, PreprocessorGpuCombined, FastTrackPolicy,
    QualityTrackManagerPolicy, NoRecorderPolicy, NoReplayerPolicy>; // 1
using DeviceBouncerRecorderFactory = Combination<ImageBouncerPolicy, PreprocessorGpuCombined, FastTrackPolicy,
    QualityTrackManagerPolicy, RecorderPolicy, NoReplayerPolicy>; // 2
using DeviceGpuFactory = Combination<NoImageBouncerPolicy, PreprocessorGpu, FastTrackPolicy,
    QualityTrackManagerPolicy, NoRecorderPolicy, NoReplayerPolicy>; // 3
using DeviceGpuRecorderFactory = Combination<NoImageBouncerPolicy, PreprocessorGpu, FastTrackPolicy,
    QualityTrackManagerPolicy, RecorderPolicy, NoReplayerPolicy>; // 4
using DeviceRawFactory = Combination<NoImageBouncerPolicy, PreprocessorRaw, FastTrackPolicy,
    QualityTrackManagerPolicy, NoRecorderPolicy, NoReplayerPolicy>; // 5
using SynthesizerFactory = Combination<NoImageBouncerPolicy, PreprocessorRaw, FastTrackPolicy,
    QualityTrackManagerPolicy, SynthesizerRecorderPolicy, SynthesizerReplayerPolicy>; // 6
using ReplayDriverFactory = Combination<ImageBouncerPolicy, PreprocessorGpuCombined, FastTrackPolicy,
    QualityTrackManagerPolicy, RecorderPolicy, ReplayerPolicy>; // 7
using ReplayBouncerFactory = Combination<NoImageBouncerPolicy, PreprocessorGpuCombined, FastTrackPolicy,
    QualityTrackManagerPolicy, RecorderPolicy, ReplayerPolicy>; // 8
using ReplayGpuFactory = Combination<NoImageBouncerPolicy, PreprocessorGpu, FastTrackPolicy,
    QualityTrackManagerPolicy, RecorderPolicy, ReplayerPolicy>; // 9
using ReplayNoPreprocessorFactory = Combination<NoImageBouncerPolicy, NoPreprocessorPolicy, FastTrackPolicy,
    QualityTrackManagerPolicy, RecorderPolicy, ReplayerPolicy>; // 10
using CameraFactory = Combination<NoImageBouncerPolicy, PreprocessorCalibration, FastTrackCameraPolicy,
    NoQualityTrackManagerPolicy, NoRecorderPolicy, NoReplayerPolicy>; // 11
using LaserFactory = Combination<NoImageBouncerPolicy, PreprocessorCalibration, NoFastTrackPolicy,
    NoQualityTrackManagerPolicy, NoRecorderPolicy, NoReplayerPolicy>; // 12
using SensorsCalibrationFactory = Combination<NoImageBouncerPolicy, PreprocessorCalibration, FastTrackPolicy,
    NoQualityTrackManagerPolicy, RecorderPolicy, NoReplayerPolicy>; // 13

} // namespace Core
