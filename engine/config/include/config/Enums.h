#pragma once

#include <QObject>
#include <QString>

namespace Utilities {

// The engine's named enumerations. Configuration keys store their values as
// plain ints; the meta-object gives every value its key text at run time, so
// profiles, logs and the hardware set-up can name products, vendors and
// manufacturers.
class Enums : public QObject {
    Q_OBJECT
public:
    enum EProduct {
        EProduct_KY_HTX100 = 0,
        EProduct_KY_HTX200 = 1,
        EProduct_KY_HTX300 = 2,
        EProduct_Passport = 3,
        EProduct_QRT_MOSAIXBASIC = 4,
        EProduct_KY_HTX150 = 5,
        EProduct_KORA_WIRED = 6,
        EProduct_KORA_WIRELESS = 7,
        EProduct_QRT_MOSAIXLITE = 8,
        EProduct_VNB_WIRED = 9,
        EProduct_VNB_WIRELESS = 10,
        EProduct_ZEMO_WIRED = 11,
        EProduct_QRT_MOSAIXBASIC2 = 12,
        EProduct_KORA_WIRED_GYRO = 13,
        EProduct_QRT_MOSAIXGYRO = 14,
        EProduct_ZORVATH_Q4 = 15,
        EProduct_KORA_VANTORPROTO = 16,
        EProduct_QRT_WIRELESS = 17,
        EProduct_Undefined = 65535
    };
    Q_ENUM(EProduct)

    enum EOdm {
        EOdm_Rundmark = 0,
        EOdm_QRT = 1,
        EOdm_KY = 2,
        EOdm_KORA = 3,
        EOdm_VNB = 4,
        EOdm_HARSTEL = 5,
        EOdm_ZORVATH = 6,
        EOdm_Undefined = 65535
    };
    Q_ENUM(EOdm)

    // The value 24 has no key.
    enum EVendor {
        EVendor_KY = 0,
        EVendor_Kestova = 1,
        EVendor_Jorvik = 2,
        EVendor_Ulvesta = 3,
        EVendor_SAMPLE = 4,
        EVendor_Quenby = 5,
        EVendor_Lumaro = 6,
        EVendor_Tremora = 7,
        EVendor_Hollenby = 8,
        EVendor_Velmor = 9,
        EVendor_Ondrel = 10,
        EVendor_Orsella = 11,
        EVendor_Pardeen = 12,
        EVendor_Varenne = 13,
        EVendor_Galdric = 14,
        EVendor_Nectova = 15,
        EVendor_Mirabow = 16,
        EVendor_Brenta = 17,
        EVendor_Rasteau = 18,
        EVendor_Istrana = 19,
        EVendor_Ferrano = 20,
        EVendor_Corvelle = 21,
        EVendor_Solvanto = 22,
        EVendor_Zorvath = 23,
        EVendor_Wyncote = 25,
        EVendor_Dorvel = 26,
        EVendor_Abrell = 27,
        EVendor_OndrelWireless = 28,
        EVendor_Undefined = 65535
    };
    Q_ENUM(EVendor)

    enum EDistortionModel {
        EDistortionModel_Unknown = 0,
        EDistortionModel_Thornel = 1,
        EDistortionModel_PellomarOstrid = 2,
        EDistortionModel_PellomarDremmon = 3,
        EDistortionModel_PellomarVessil = 4,
        EDistortionModel_PellomarVessilRestricted = 5,
        EDistortionModel_PellomarVessilR2 = 6,
        EDistortionModel_PellomarVessilRestrictedR2 = 7,
        EDistortionModel_PellomarVessilFixPP = 8,
        EDistortionModel_PellomarVessilFixPPR2 = 9,
        EDistortionModel_PellomarVessilFixFL = 10,
        EDistortionModel_PellomarVessilFixFLR2 = 11
    };
    Q_ENUM(EDistortionModel)

    enum EParticleCheckerMode {
        EParticleCheckerMode_Disabled = 0,
        EParticleCheckerMode_GreenResultScreen = 1,
        EParticleCheckerMode_BlueResultScreen = 2,
        EParticleCheckerMode_ErrorsAreFatal = 3,
        EParticleCheckerMode_WarningsAreFatal = 4
    };
    Q_ENUM(EParticleCheckerMode)

    enum ESourceLabel {
        ESource_Undefined = 0,
        ESource_Visble = 1,
        ESource_Infrared = 2,
        ESource_UltraViolet = 3
    };
    Q_ENUM(ESourceLabel)

    enum ESensorType { ESensorType_Undefined = 0, ESensorType_LL = 1, ESensorType_KY = 2 };
    Q_ENUM(ESensorType)

    enum EScannerType {
        EScannerType_simulated = 0,
        EScannerType_usb = 1,
        EScannerType_wifi = 2,
        EScannerType_bluetooth = 3,
        EScannerType_undefined = 65535
    };
    Q_ENUM(EScannerType)

    enum EPainterType {
        EPainter_Auto = 0,
        EPainter_OpenGL = 1,
        EPainter_Qt = 2,
        EPainter_QtOpenGL = 3,
        EPainter_Undefined = 65535
    };
    Q_ENUM(EPainterType)

    enum EFastTrackStrategy {
        EFastTrackStrategy_None = 0,
        EFastTrackStrategy_BRIEF = 1,
        EFastTrackStrategy_BRIEFandOCM = 2,
        EFastTrackStrategy_BRIEFandLKM = 3,
        EFastTrackStrategy_Combined = 4,
        EFastTrackStrategy_LKMOnly = 5
    };
    Q_ENUM(EFastTrackStrategy)

    enum EQualityTrackStrategy {
        EQualityTrackStrategy_None = 0,
        EQualityTrackStrategy_BRIEF = 1,
        EQualityTrackStrategy_BRIEFandLKM = 2,
        EQualityTrackStrategy_LKMOnly = 3
    };
    Q_ENUM(EQualityTrackStrategy)

    enum EAutoSaveMode {
        EAutoSaveMode_SavingDisabled = 0,
        EAutoSaveMode_SaveErrorsOnly = 1,
        EAutoSaveMode_SaveEverything = 2
    };
    Q_ENUM(EAutoSaveMode)

    // Text to value: the exact key text (case-sensitive); 65535 for a text
    // that is no key. Value to text: the empty text for a value without a key.
    static int productFromString(const QString& key);
    static QString productToString(int value);
    static int odmFromString(const QString& key);
    static QString odmToString(int value);
    static int vendorFromString(const QString& key);
    static QString vendorToString(int value);

    // The EScannerType of an EProduct value; 65535 for values outside the
    // product table.
    static int scannerTypeOfProduct(int product);
    // The products with optics of their own (KY_HTX100, Passport, KY_HTX150
    // and the wired ZEMO): their frames are gamma-enhanced and their live
    // subsampling comes from a fixed table.
    static bool hasOwnOptics(int product);

    static int defaultFastTrackStrategy() { return EFastTrackStrategy_BRIEFandLKM; }
    static int defaultQualityTrackStrategy() { return EQualityTrackStrategy_BRIEFandLKM; }

    // The meta-enumeration of that name; invalid for a name the class does
    // not declare.
    static QMetaEnum metaEnum(const char* enumerationName);
};

} // namespace Utilities
