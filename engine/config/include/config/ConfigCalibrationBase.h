/*
 * Declares two sets of configuration values that share their keys but not their defaults. A single
 * macro table holds a row for each key, and expanding it with different macros yields the key
 * members, the list of their addresses and the getter declarations, so these cannot drift apart. A
 * flag passed at construction picks one of the two default columns for the life of the object. A
 * getter then goes through ConfigBase, which looks in the base store, then in the profile's store,
 * and falls back on the default held in the key. A new setting therefore starts as a new row with
 * both defaults.
 */
#pragma once

#include "config/ConfigValue.h"
#include "config/Enums.h"

#include <vector>

// The keys shared by the "Calibration" and the "Validation" set in
// declaration order: key text, getter kind, Calibration default, Validation
// default. Three keys differ in the type of their default between the sets.
#define QP_CONFIG_CALIBRATION_KEYS(X)                                                                        \
    X(offCenterTolerance, ConfigValue::Float, 0.12f, 0.12f)                                                  \
    X(laserScalingPellomar, ConfigValue::Float, 1.9e-5f, 1.9e-5f)                                            \
    X(accTransitionThreshold, ConfigValue::Double, 0.015, 800.0)                                             \
    X(accParticleAcquisitionThreshold, ConfigValue::Double, 0.076, 4000.0)                                   \
    X(accParticleAcquisitionStep, ConfigValue::Double, 0.015, 800.0)                                         \
    X(unchangedSensorThreshold, ConfigValue::Int, 7, 7)                                                      \
    X(roiExpectedHeightIncMax, ConfigValue::Int, 10, 10)                                                     \
    X(roiExpectedHeightDecMax, ConfigValue::Int, 10, 10)                                                     \
    X(roiExpectedHeightMin, ConfigValue::Int, 235, 280)                                                      \
    X(roiExpectedHeightMax, ConfigValue::Int, 360, 296)                                                      \
    X(roiThresholdFactor, ConfigValue::Float, 0.6f, 0.6f)                                                    \
    X(colorCheckerSizeInPixels, ConfigValue::Int, 20, 16)                                                    \
    X(colorKernelSizeInPixels, ConfigValue::Int, 6, 3)                                                       \
    X(colorCheckerAreaMin, ConfigValue::Int, 16.0, 102)                                                      \
    X(colorCheckerAreaMax, ConfigValue::Int, 600.0, 384)                                                     \
    X(colorErodeIterationsBlack, ConfigValue::Int, 6, 4)                                                     \
    X(colorErodeIterationsWhite, ConfigValue::Int, 6, 4)                                                     \
    X(colorExpectedNumWhiteSamplesMin, ConfigValue::Int, 700, 200)                                           \
    X(colorExpectedNumBlackSamplesMin, ConfigValue::Int, 680, 200)                                           \
    X(colorExpectedNormalizedLambda1Min, ConfigValue::Float, 200.0f, 276)                                    \
    X(colorEnableAnisotropicFiltering, ConfigValue::Bool, true, true)                                        \
    X(colorAnisotropicFilteringKappa, ConfigValue::Float, 2.0f, 2.0f)                                        \
    X(colorAnisotropicFilteringTimeStep, ConfigValue::Float, 1.0f, 1.0f)                                     \
    X(colorAnisotropicFilteringIterations, ConfigValue::Int, 50, 50)                                         \
    X(colorExpectedSaturatedPixelsMax, ConfigValue::Int, 300, 300)                                           \
    X(nurbsSmoothingFactors, ConfigValue::DoubleList3, QStringLiteral("50.0 50.0 50.0"),                     \
        QStringLiteral("50.0 50.0 50.0"))                                                                    \
    X(nurbsModelBlack, ConfigValue::DoubleList,                                                              \
        QStringLiteral("1.5797e+001 1.8443e-003 -5.3377e-002 1.6471e+001 1.4670e-003 -5.2323e-002 "          \
                       "1.7137e+001 2.2106e-003 -5.8806e-002"),                                              \
        QStringLiteral("1.8509e+001 8.1480e-004 -3.7953e-002 1.7813e+001 2.5019e-004 -3.2271e-002 "          \
                       "1.3559e+001 1.1372e-003 -1.1679e-002"))                                              \
    X(nurbsModelWhite, ConfigValue::DoubleList,                                                              \
        QStringLiteral("1.7662e+002 2.6398e-002 -3.2258e-001 1.8830e+002 1.9214e-002 -2.8119e-001 "          \
                       "2.0183e+002 2.3078e-002 -3.3302e-001"),                                              \
        QStringLiteral("1.7611e+002 1.1171e-002 -1.6786e-001 1.7952e+002 2.8870e-003 -1.2747e-001 "          \
                       "1.4700e+002 2.0557e-002 1.4991e-001"))                                               \
    X(nurbsDiffWhiteMax, ConfigValue::FloatList, QStringLiteral("40.0 33.0 50.0"),                           \
        QStringLiteral("80.0 80.0 80.0"))                                                                    \
    X(nurbsGradWhiteMax, ConfigValue::FloatList, QStringLiteral("0.0 0.0 0.0"),                              \
        QStringLiteral("0.0 0.0 0.0"))                                                                       \
    X(nurbsDiffBlackMax, ConfigValue::FloatList, QStringLiteral("35.0 30.0 30.0"),                           \
        QStringLiteral("40.0 33.0 50.0"))                                                                    \
    X(nurbsGradBlackMax, ConfigValue::FloatList, QStringLiteral("0.0 0.0 0.0"),                              \
        QStringLiteral("0.0 0.0 0.0"))                                                                       \
    X(nurbsIgnoreBorders, ConfigValue::IntList, QStringLiteral("5 0 5 0"), QStringLiteral("5 0 5 0"))        \
    X(homogeneityRatio1Min, ConfigValue::Float, 0.5, 0.6)                                                    \
    X(homogeneityRatio2Min, ConfigValue::Float, 0.5, 0.6)                                                    \
    X(geomExpectedFocalLengthMin, ConfigValue::Float, 400.0, 400.0)                                          \
    X(geomExpectedFocalLengthMax, ConfigValue::Float, 1100.0, 1100.0)                                        \
    X(geomExpectedNumCornersMin, ConfigValue::Int, 265, 400)                                                 \
    X(geomExpectedNumCornersMax, ConfigValue::Int, 365, 500)                                                 \
    X(geomExpectedPrincPointXMin, ConfigValue::Int, 280, 320)                                                \
    X(geomExpectedPrincPointXMax, ConfigValue::Int, 360, 320)                                                \
    X(geomExpectedPrincPointYMin, ConfigValue::Int, 205, 0)                                                  \
    X(geomExpectedPrincPointYMax, ConfigValue::Int, 280, 480)                                                \
    X(geomExpectedNormDistR4Max, ConfigValue::Float, -0.0001, 0.0)                                           \
    X(geomExpectedNormDistR4Min, ConfigValue::Float, -0.0015, -0.0013)                                       \
    X(geomExpectedNormDistR2Max, ConfigValue::Float, 0.0, 0.0)                                               \
    X(geomExpectedNormDistR2Min, ConfigValue::Float, 0.0, -0.0025)                                           \
    X(geomExpectedPixelSizeMin, ConfigValue::Float, 7.5e-5, 5.99e-5)                                         \
    X(geomExpectedPixelSizeMax, ConfigValue::Float, 7.94e-5, 6.18e-5)                                        \
    X(geomAvgIntrinsicErrorThreshold, ConfigValue::Float, 0.4f, 0.4f)                                        \
    X(geomAvgHomographyErrorThreshold, ConfigValue::Float, 0.45f, 0.4f)                                      \
    X(geomExpectedHomographyAngleMax, ConfigValue::Float, 0.03f, 0.03f)                                      \
    X(laserExpectedNumStepsMin, ConfigValue::Int, 8000, 8000)                                                \
    X(laserDoubleCheckThreshold, ConfigValue::Float, 1.07f, 1.07f)                                           \
    X(laserExpectedRatioMax, ConfigValue::Float, 1.12f, 1.12f)                                               \
    X(gyroExpectedNumSamplesMin, ConfigValue::Int, 150.0, 150.0)                                             \
    X(gyroExpectedMaxBias, ConfigValue::Float, 25.0, 25.0)                                                   \
    X(gyroMaxNoise, ConfigValue::Float, 30.0f, 30.0f)                                                        \
    X(gyroScalingPellomar, ConfigValue::Float, 3.88e-5f, 3.88e-5f)                                           \
    X(gyroBiasPellomar, ConfigValue::Float, 0.0f, 0.0f)                                                      \
    X(particleErrorThreshold, ConfigValue::Float, 4.5f, 4.5f)                                                \
    X(particleWarnThreshold, ConfigValue::Float, 3.4f, 3.4f)                                                 \
    X(particleCheckerMode, ConfigValue::PlainInt, 1, 1)                                                      \
    X(colorCheckerErrorIsFatal, ConfigValue::LenientBool, true, true)                                        \
    X(roiValidatorErrorIsFatal, ConfigValue::LenientBool, true, true)                                        \
    X(clippOffset, ConfigValue::IntList, QStringLiteral("8 28 8 12"), QStringLiteral("8 28 8 12"))           \
    X(gridUnitInMeters, ConfigValue::Double, QStringLiteral("1.185333e-3"), QStringLiteral("1.058333e-3"))

// A member of the shared key table, choosing the default by the set.
#define QP_CONFIG_CALIBRATION_KEY_MEMBER(name, kind, calibrationDefault, validationDefault)                  \
    const ::Utilities::ConfigKey name{QStringLiteral(#name),                                                 \
        ::Utilities::ConfigProperty(                                                                         \
            forValidation ? QVariant(validationDefault) : QVariant(calibrationDefault))};

namespace Utilities {

// The limits and parameters of a check of a scanner's calibration: colour
// checker, NURBS colour model, lens geometry, laser sensors, gyroscope,
// accelerometer, region of interest and particle checker. Never built on its
// own: ConfigCalibration and ConfigValidation give the defaults.
class ConfigCalibrationBase : public ConfigBase {
public:
    // Holds one constant ConfigKey for each row of the table, with the defaults of one set. The
    // member's name is also the key text, through #name, so renaming a row changes the text under
    // which its value is stored, and a value saved under the old text is no longer found. With the
    // flag false roiExpectedHeightMin carries 235, with true 280.
    struct KeyTable {
        // Only the flag is passed in; the keys are filled by their own member initialisers, which
        // read it. Being explicit, the constructor does not let a bare bool turn into a table
        // unnoticed.
        explicit KeyTable(bool validation)
            : forValidation(validation)
        {
        }
        // Must stay declared ahead of the keys: members are initialised in declaration order, and
        // each key's initialiser reads this flag to pick its default. Moved below them, it would
        // be read before it has a value. Being const, it keeps matching the defaults that were
        // chosen with it.
        const bool forValidation;
        // Each default is wrapped in its own QVariant before the choice, so it keeps the type of
        // its literal. colorCheckerAreaMin holds the double 16.0 for Calibration and the int 102
        // for Validation; a bare conditional would turn 102 into 102.0. The type matters because
        // QDataStream writes it along with the value, so even changing 0.5 to 0.5f in a row alters
        // parametersHash(). The getter kind plays no part in this expansion. List defaults stay
        // one text, such as "5 0 5 0", until a getter converts them.
        QP_CONFIG_CALIBRATION_KEYS(QP_CONFIG_CALIBRATION_KEY_MEMBER)
        std::vector<const ConfigKey*> all() const
        {
            // Expands the same rows once more, so a new key is in the list without further work,
            // in declaration order. The pointers lead to members of this very table and are valid
            // only as long as it lives. The vector is built anew on each call, so keep the result
            // when looping often.
            return {QP_CONFIG_CALIBRATION_KEYS(QP_CONFIG_KEY_ADDRESS)};
        }
    };

    // Gives the keys for calls such as set(keys().roiExpectedHeightMin, 240, false). The table
    // belongs to the object, not to the class, since the defaults depend on which set it is; the
    // reference ends with the object. A key carries its default with it, so use it with the set it
    // came from: a Calibration key brings 235 here, a Validation key 280.
    const KeyTable& keys() const { return m_keys; }

    // Declares a getter for each row. The row's kind decides how the looked-up value is converted,
    // through ConfigBase::read(), and a value that is out of range or does not convert raises
    // ConfigAttributeException, so callers must be ready for it. With nothing stored,
    // geomExpectedNumCornersMin comes out as 265 in the Calibration set and as 400 in the
    // Validation set.
    QP_CONFIG_CALIBRATION_KEYS(QP_CONFIG_GETTER_DECL)

    QMap<QString, ConfigProperty> propertyMap() const override;
    // particleCheckerMode holds an EParticleCheckerMode.
    QMap<QString, QMetaEnum> enumMap() const override;

    // 16 lower-case hex digits fingerprinting the set's defaults (not the
    // stored values): the start of the SHA-1 of the defaults in key order,
    // each written with QDataStream's QVariant operator.
    QString parametersHash() const;

protected:
    // Since propertyMap() is overridden here, the class has no pure virtual method left, and it is
    // this protected constructor that keeps others from creating it directly. The flag selects the
    // default column, false for Calibration and true for Validation, and cannot be changed
    // afterwards.
    ConfigCalibrationBase(const QString& profileName, bool validation);

private:
    // Built after the ConfigBase part and destroyed before it, so code in the constructor or
    // destructor of ConfigBase cannot rely on the keys. KeyTable has no default constructor, so
    // any constructor added to this class has to pass the flag on. The table stays constant once
    // built, which lets several engine threads read the keys without a lock; the mutex in
    // ConfigBase is there for the stores.
    const KeyTable m_keys;
};

// The "Calibration" set; the device layer takes its sensor scaling and colour
// smoothing defaults from it.
class ConfigCalibration : public ConfigCalibrationBase {
public:
    // Takes the profile name alone, as the class itself stands for the first default column.
    // Limits belong together in pairs, so read both ends from the same set: here the colour
    // checker area runs from 16 to 600 and the corner count from 265 to 365.
    explicit ConfigCalibration(const QString& profileName);
};

// The "Validation" set: the same keys with the defaults of a validation.
class ConfigValidation : public ConfigCalibrationBase {
public:
    // Stands for the second default column, where many limits differ: the colour checker area runs
    // from 102 to 384, the corner count from 400 to 500 and the expected region height from 280 to
    // 296, against 235 to 360 for a calibration. When a shared row changes, check both columns,
    // because one edit reaches both classes.
    explicit ConfigValidation(const QString& profileName);
};

} // namespace Utilities
