#pragma once

#include "device/hwdata/HardwareDataKeys.h"

#include <QByteArray>

// RSA signature (PKCS #1 v1.5 over SHA-1) of the archived hardware data; the
// signature is stored directly behind the archive in device memory.

// Signs all bytes of data with the configured private key: 0 with signature
// set, or HAL_GENERIC_ERROR (3000) on any failure (no key at the location
// fails quietly).
int signHardwareData(const QByteArray& data, QByteArray& signature);
int signHardwareData(
    const QByteArray& data, QByteArray& signature, const Utilities::HardwareDataKeySettings& keys);

// The 20-byte SHA-1 digest of data.
QByteArray sha1Digest(const QByteArray& data);

// True when signature is valid for the data under the configured public key.
// Never throws; every failure is logged and gives false.
bool verifyHardwareData(const void* data, int length, const void* signature, unsigned signatureLength);
bool verifyHardwareData(const void* data, int length, const void* signature, unsigned signatureLength,
    const Utilities::HardwareDataKeySettings& keys);
